#pragma once
// The programmer's service as the console window answers it, registered by
// installAllSeams().
namespace services {
class Programmer;
}

namespace shell {

services::Programmer& programmerService();

} // namespace shell

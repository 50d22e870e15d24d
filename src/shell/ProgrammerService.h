#pragma once
// The programmer's service as the console window answers it, registered by
// installAllSeams().
namespace services {
class Programmer;
}

namespace shell {

services::Programmer& programmerService();

// "Edit Fixture Definition": the profile editor on the current fixture's light class.
void clkEditFixtureDefinition_Click();

} // namespace shell

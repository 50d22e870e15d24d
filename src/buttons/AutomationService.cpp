#include "buttons/AutomationService.h"

namespace buttons {

AutomationService& AutomationService::service() {
    static AutomationService instance;
    return instance;
}

} // namespace buttons

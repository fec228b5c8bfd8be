#include "contacts/birthdayreminders.h"

// Filled in with the birthday reminder list.
void BuildBirthdayReminders() {}

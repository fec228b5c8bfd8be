#include "app/reminders.h"

// The builders arrive with the itinerary and contact windows; until then a login has no
// reminders to build.
void BuildItineraryReminders() {}
void BuildBirthdayReminders() {}

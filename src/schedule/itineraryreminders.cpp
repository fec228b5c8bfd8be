#include "schedule/itineraryreminders.h"

// Filled in with the itinerary reminder list.
void BuildItineraryReminders() {}

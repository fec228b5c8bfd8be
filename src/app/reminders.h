#pragma once
// The two reminder builders a successful login runs, itinerary first: each rebuilds its work
// table and announces how many entries are due.

#include "contacts/birthdayreminders.h"
#include "schedule/itineraryreminders.h"

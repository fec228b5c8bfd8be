#pragma once
// The itinerary reminder builder: rebuilds the work table 行程提醒 with the marked entries
// due within the horizon, and announces how many there are.

void BuildItineraryReminders();

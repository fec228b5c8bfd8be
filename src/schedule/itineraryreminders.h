#pragma once
// The itinerary reminder builder: rebuilds the work table 行程提醒 with the marked entries
// due within the horizon, and announces how many there are.

#include <QString>

void BuildItineraryReminders();

// The announcement: "近N天内，你有M件预先安排的事情要做，" and the reminder line below it.
QString itineraryReminderText(int days, int count);

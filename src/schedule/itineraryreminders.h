#pragma once
// The itinerary reminder builder: rebuilds the work table 行程提醒 with the marked entries
// due within the horizon, and announces how many there are.

#include <QString>

void BuildItineraryReminders();

// The announcement: "近N天内，你有M件预先安排的事情要做，" and the reminder line below it.
QString itineraryReminderText(int days, int count);

// A stored date ("2004-05-01") as the itinerary windows show it ("2004-5-1"); a text that is
// no stored date comes back trimmed. Lists of many thousand rows go through here, so it
// reads the digits itself.
QString shownDate(const QString& stored);

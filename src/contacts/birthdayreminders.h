#pragma once
// The birthday reminder builder: rebuilds the work table 生日提醒 with the friends and
// relatives whose birthday falls within the horizon, and announces how many there are.

void BuildBirthdayReminders();

// Writes the Chinese-calendar months that cover 1901-01-01..2099-12-31, one line per lunar
// month: the solar date of its first day, the lunar year, the month number, 1 for a leap month
// (0 otherwise) and the number of days. Every day of the range follows from these lines; the
// contact book's calendar test walks them day by day.
//
// Usage: node make-table.js [output file]   (standard output without one)
'use strict';

const fs = require('fs');
const { Solar, LunarYear } = require('lunar-javascript');
const version = require('lunar-javascript/package.json').version;

const FIRST = Solar.fromYmd(1901, 1, 1);
const LAST = Solar.fromYmd(2099, 12, 31);

function iso(solar) {
  const pad = (n, w) => String(n).padStart(w, '0');
  return `${pad(solar.getYear(), 4)}-${pad(solar.getMonth(), 2)}-${pad(solar.getDay(), 2)}`;
}

// The months in order of their first day; the lunar years 1900 and 2099 reach into the range
// from either side.
const months = [];
for (let year = 1900; year <= 2099; year++) {
  for (const m of LunarYear.fromYear(year).getMonthsInYear()) {
    // The library puts a month's start at noon; compare whole days only.
    const noon = Solar.fromJulianDay(m.getFirstJulianDay());
    const first = Solar.fromYmd(noon.getYear(), noon.getMonth(), noon.getDay());
    const last = first.next(m.getDayCount() - 1);
    if (last.isBefore(FIRST) || first.isAfter(LAST))
      continue;
    months.push({ first, year: m.getYear(), month: Math.abs(m.getMonth()), leap: m.isLeap(), days: m.getDayCount() });
  }
}

// The months must follow each other without gap or overlap and cover the whole range.
for (let i = 1; i < months.length; i++) {
  const expected = months[i - 1].first.next(months[i - 1].days);
  if (iso(expected) !== iso(months[i].first))
    throw new Error(`months do not join at ${iso(months[i].first)}`);
}
if (months[0].first.isAfter(FIRST) || months[months.length - 1].first.next(months[months.length - 1].days - 1).isBefore(LAST))
  throw new Error('the months do not cover 1901-2099');

// The library's own day-by-day conversion agrees with its month table.
let index = 0;
for (let day = FIRST; !day.isAfter(LAST); day = day.next(1)) {
  while (!months[index].first.next(months[index].days).isAfter(day))
    index++;
  const m = months[index];
  const lunar = day.getLunar();
  const dayOfMonth = day.subtract(m.first) + 1;
  if (lunar.getYear() !== m.year || Math.abs(lunar.getMonth()) !== m.month || (lunar.getMonth() < 0) !== m.leap
      || lunar.getDay() !== dayOfMonth)
    throw new Error(`day ${iso(day)}: ${lunar.toString()} disagrees with the month table`);
}

const lines = [
  `# Chinese calendar 1901-01-01..2099-12-31 from lunar-javascript ${version} (tools/lunar-reference).`,
  '# first solar day, lunar year, month, leap (1) or not (0), days',
  ...months.map(m => `${iso(m.first)} ${m.year} ${m.month} ${m.leap ? 1 : 0} ${m.days}`),
];
const text = lines.join('\n') + '\n';
if (process.argv[2])
  fs.writeFileSync(process.argv[2], text);
else
  process.stdout.write(text);

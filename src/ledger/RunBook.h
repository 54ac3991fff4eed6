#pragma once

#include <QString>

namespace velto::ledger {

// The bulk runs of one kind as their runs screen and cancel see them: the
// bulk collections (paymus, cancelled through updatevlx32) and the bulk sales
// (payadd, cancelled through updatevlx31). Their lists, details and cancels
// work alike; the noun names the kind in titles, steps and log lines.
struct RunBook
{
    QString table;       // the result rows in the client database
    QString script;      // the cancel script below /dornkelt/cs_load/
    QString noun;        // "수금" or "매출"
    QString settledStep; // the wait panel's step once the script answered; empty for none
    // The script that posted the run's rows (its call recorded under the run
    // key until its answer came); empty where the program posts them itself.
    QString postingScript;
};

const RunBook& collectionRuns();
const RunBook& salesRuns();

} // namespace velto::ledger

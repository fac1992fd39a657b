// SPDX-License-Identifier: MIT
#pragma once
// Google Benchmark's usual output, and beside it a table of the figures that matter, compared
// within one run.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>

class TableReporter : public benchmark::ConsoleReporter
{
public:
    //! Writes the table to \a tableFile, or to standard output when it is empty.
    explicit TableReporter(std::string tableFile)
        : m_tableFile(std::move(tableFile))
    {
    }

    // Collects every result besides showing it; a median, when there are repetitions, replaces
    // the single runs.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string key = keyOf(run);
            if (median || !m_medians.count(key)) {
                m_times[key] = run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
                for (const auto &[name, counter] : run.counters)
                    m_counters[key + "." + name] = counter.value;
            }
            if (median)
                m_medians.insert(key);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::ofstream file;
        if (!m_tableFile.empty())
            file.open(m_tableFile);
        printTable(m_tableFile.empty() ? std::cout : file);
    }

protected:
    virtual void printTable(std::ostream &out) const = 0;

    //! The time of the benchmark \a key ("name/args/threads"), in its own unit; 0 when it did not run.
    double time(const std::string &key) const { return valueIn(m_times, key); }
    //! The counter \a name of the benchmark \a key; 0 when there is none.
    double counter(const std::string &key, const std::string &name) const
    {
        return valueIn(m_counters, key + "." + name);
    }

private:
    static std::string keyOf(const Run &run)
    {
        std::string key = run.run_name.function_name;
        if (!run.run_name.args.empty())
            key += "/" + run.run_name.args;
        if (!run.run_name.threads.empty())
            key += "/" + run.run_name.threads;
        return key;
    }

    static double valueIn(const std::map<std::string, double> &values, const std::string &key)
    {
        const auto found = values.find(key);
        return found == values.end() ? 0 : found->second;
    }

    std::string m_tableFile;
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_counters;
    std::set<std::string> m_medians;
};

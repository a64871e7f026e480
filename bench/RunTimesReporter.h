#pragma once
// Console output of a benchmark run that keeps each case's time, so that a
// program can print, at the end, ratios between cases measured in the same
// run (ours beside its anchor).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CRunTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    // The time of a case by its full name, or a negative value.
    double TimeOf(const std::string& name) const {
        const auto it = m_times.find(name);
        return it == m_times.end() ? -1.0 : it->second;
    }
    std::map<std::string, double> m_times;
};

// Prints, for every case of ours, its time beside the anchor case with the
// same arguments and their ratio. Each pair names the two prefixes, both
// ending in "/".
class CAnchorRatioReporter : public CRunTimesReporter {
public:
    CAnchorRatioReporter(std::vector<std::pair<std::string, std::string>> pairs,
                         std::string anchorLabel)
        : m_pairs(std::move(pairs)), m_anchorLabel(std::move(anchorLabel)) {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [ours, anchorPrefix] : m_pairs) {
            for (const auto& [name, time] : m_times) {
                if (name.rfind(ours, 0) != 0) continue;
                const std::string args = name.substr(ours.size());
                const double anchor = TimeOf(anchorPrefix + args);
                if (anchor <= 0) continue;
                std::printf("%-26s %-32s ours %8.3f ms  %s %8.3f ms  ratio %.2f\n", ours.c_str(),
                            args.c_str(), time, m_anchorLabel.c_str(), anchor, time / anchor);
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::string m_anchorLabel;
};

/*
 * Filters a signal sample by sample: set turns cutoff and resonance into coefficients, and process
 * updates two integrator states to yield three outputs at once.
 */
#ifndef ASSETGEN_SVF_H
#define ASSETGEN_SVF_H

#include <algorithm>
#include <cmath>

// State-variable filter (trapezoidal, stable under fast cutoff sweeps): the one filter every
// sound uses, as low-pass, band-pass or high-pass.
class Svf {
public:
    struct Out {
        double low, band, high;
    };

    void set(double cutoffHz, double q, double rate = 44100.0) {
        // Stays below half the rate, where tan blows up; at 44100 the ceiling is 19845 Hz.
        const double fc = std::clamp(cutoffHz, 10.0, rate * 0.45);
        m_g = std::tan(M_PI * fc / rate);
        m_k = 1.0 / std::max(q, 0.05);
        m_a1 = 1.0 / (1.0 + m_g * (m_g + m_k));
    }

    Out process(double x) {
        const double v3 = x - m_ic2;
        const double v1 = m_a1 * m_ic1 + m_g * m_a1 * v3;
        const double v2 = m_ic2 + m_g * v1;
        m_ic1 = 2.0 * v1 - m_ic1;
        m_ic2 = 2.0 * v2 - m_ic2;
        return {v2, v1, x - m_k * v1 - v2};
    }
    // These three each advance the state, so use process when one sample needs several outputs.
    double low(double x) { return process(x).low; }
    double band(double x) { return process(x).band; }
    double high(double x) { return process(x).high; }

private:
    double m_g = 0.1, m_k = 1.4, m_a1 = 1.0;
    double m_ic1 = 0.0, m_ic2 = 0.0;
};

#endif

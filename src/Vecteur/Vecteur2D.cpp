/*
 * Passes each constructor form on to the fixed-size base and converts between coordinates and
 * directions. Angles enter setFormPolar in radians but leave getAngle in degrees, so one result
 * cannot be fed straight to the other.
 */
#include "Vecteur/Vecteur2D.h"

#include <cmath>
#include <utility>

namespace {

constexpr double PI = 3.141592653589793;

// Past this many degrees, repeated turns of 360 would take too long or, once 360 is below
// the spacing of doubles, never end; such angles are first reduced exactly with fmod.
constexpr double TURN_BY_TURN_LIMIT = 1.0e6;

} // namespace

Vecteur2D::Vecteur2D() : FixeSizeVecteur<2>(0.0) {}

Vecteur2D::Vecteur2D(const double& value) : FixeSizeVecteur<2>(value) {}

Vecteur2D::Vecteur2D(const double& c1, const double& c2) : FixeSizeVecteur<2>({c1, c2}) {}

Vecteur2D::Vecteur2D(const std::vector<double>& coords) : FixeSizeVecteur<2>(coords) {}

Vecteur2D::Vecteur2D(const Vecteur& vect) : FixeSizeVecteur<2>(vect) {}

Vecteur2D::Vecteur2D(Vecteur&& vect) : FixeSizeVecteur<2>(std::move(vect)) {}

Vecteur2D::Vecteur2D(const FixeSizeVecteur<2>& vect) : FixeSizeVecteur<2>(vect) {}

Vecteur2D::Vecteur2D(const std::initializer_list<double>& liste) : FixeSizeVecteur<2>(liste) {}

void Vecteur2D::setFormPolar(const double& norme, const double& angle)
{
    (*this)[0] = std::cos(angle) * norme;
    (*this)[1] = std::sin(angle) * norme;
}

double Vecteur2D::getAngle() const
{
    const double x = coord(0);
    const double y = coord(1);
    if (x == 0.0) {
        return y > 0.0 ? 90.0 : -90.0;
    }
    if (x > 0.0) {
        return std::atan(y / x) / PI * 180.0;
    }
    // atan only covers the right half-plane, so the left one is reached by half a turn: (-1, -1)
    // gives 45 + 180 = 225.
    return std::atan(y / x) / PI * 180.0 + 180.0;
}

double Vecteur2D::normaliserAngle(double degre)
{
    // The negated test also lets NaN in; NaN and infinities leave fmod as NaN, for which both
    // loops below stop at once.
    if (!(std::abs(degre) <= TURN_BY_TURN_LIMIT)) {
        degre = std::fmod(degre, 360.0);
    }
    while (degre > 180.0) {
        degre -= 360.0;
    }
    // Equality is included here but not above, so -180 becomes 180 and 540 also ends at 180.
    while (degre <= -180.0) {
        degre += 360.0;
    }
    return degre;
}

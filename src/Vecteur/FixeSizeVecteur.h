#ifndef VECTEUR_FIXESIZEVECTEUR_H
#define VECTEUR_FIXESIZEVECTEUR_H

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Vecteur/vecteur.h"
#include "exception/exception.h"
#include "exception/exceptionTypeDef.h"

// A Vecteur that has exactly N coordinates from the end of its construction on: every
// constructor checks the size and addDim always fails. It has no move constructor on
// purpose, so that a moved-from fixed vector still has its N coordinates.
template <std::size_t N>
class FixeSizeVecteur : public Vecteur {
public:
    FixeSizeVecteur(const std::initializer_list<double>& liste) : Vecteur(liste)
    {
        if (size() != N) {
            RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
        }
    }

    FixeSizeVecteur(std::vector<double> coords) : Vecteur(std::move(coords))
    {
        if (size() != N) {
            RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
        }
    }

    // Every coordinate set to value.
    explicit FixeSizeVecteur(double value) : Vecteur(std::vector<double>(N, value)) {}

    explicit FixeSizeVecteur(const Vecteur& vect) : Vecteur(vect)
    {
        if (size() != N) {
            RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
        }
    }

    // Takes over the coordinates of a temporary result (a + b, v * k, ...) instead of
    // copying them; the size is checked first so that a refused vector is left untouched.
    explicit FixeSizeVecteur(Vecteur&& vect)
    {
        if (vect.size() != N) {
            RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT);
        }
        Vecteur::operator=(std::move(vect));
    }

    FixeSizeVecteur(const FixeSizeVecteur&) = default;
    FixeSizeVecteur& operator=(const FixeSizeVecteur&) = default;

    void addDim(double) override { RAISE_EXCEPTION(VECTEUR_SIZE_INCORRECT); }
};

#endif

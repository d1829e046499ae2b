#ifndef UTILITY_HETEROGENEOUSCONTAINER_H
#define UTILITY_HETEROGENEOUSCONTAINER_H

// A pair of values of two different types, copied in and handed out by reference.
template <class Type1, class Type2>
class Duo {
public:
    Duo(const Type1& first, const Type2& second) : t1(first), t2(second) {}
    Duo(const Duo&) = default;
    Duo& operator=(const Duo&) = default;
    virtual ~Duo() = default;

    Type1& getFirst() { return t1; }
    const Type1& getFirst() const { return t1; }
    Type2& getSecond() { return t2; }
    const Type2& getSecond() const { return t2; }

    void setFirst(const Type1& first) { t1 = first; }
    void setSecond(const Type2& second) { t2 = second; }

protected:
    Type1 t1;
    Type2 t2;
};

#endif

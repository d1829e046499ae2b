/*
 * Chooses the key and mouse events of each frame from the game's state, feeds them to handleEvent,
 * then shoots and updates. The choice is made before any event is handled, so it rests on what the
 * previous frame left. After the update, the turrets' cooldowns tell which of them fired, and
 * their damage is booked in pending_ against the grunt aimed at. Later frames read those bookings
 * while aiming, to pass over a grunt that the beams under way should already kill.
 */
#include "support/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Entity/Beam.h"
#include "Entity/Ennemi.h"
#include "Entity/Weapon.h"
#include "Game/Game.h"
#include "Vecteur/Vecteur2D.h"
#include "Wave/Wave.h"
#include "support/TestEvents.h"

namespace testsupport {

namespace {

// The beams of the turret the shop sells and the grunt the waves send, as far as aiming
// needs them (a turret's reach and its beam's damage are read from the turrets).
const double kBeamSpeed = 80.0;
const double kGruntSpeed = 10.0;
const double kStep = 0.02;
// Frames a beam may take beyond its flight before it is taken to have missed.
const long kMissMargin = 30;

// Where the player presses to hold the button: the tower, never the icon nor the map
// point of a purchase (placement mode is always off by then).
const double kNeutralX = 512.0, kNeutralY = 352.0;
// A point inside the shop's turret icon.
const double kIconX = 992.0, kIconY = 595.0;

// Drawing coordinates (y up) to the window coordinates SDL reports (y down).
Uint16 windowX(double x) { return static_cast<Uint16>(std::lround(x)); }
Uint16 windowY(double y) { return static_cast<Uint16>(768 - std::lround(y)); }
// The bounds are where rounding still gives a pixel of the 1024 x 768 window: x 1023.4 gives
// column 1023, y 0.5 gives row 767 and y 768.4 gives row 0.
bool inWindow(double x, double y) { return x >= 0.0 && x < 1023.5 && y >= 0.5 && y < 768.5; }

SDL_Event button(Uint8 type, double x, double y) {
    return testsupport::mouseButton(type, SDL_BUTTON_LEFT, windowX(x), windowY(y));
}

SDL_Event motion(double x, double y) { return testsupport::motion(windowX(x), windowY(y)); }

double distance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// Grid points around the tower, nearest first: where the player puts its turrets.
const std::vector<Vecteur2D>& turretSpots(const Vecteur2D& tower) {
    // Filled on the first call and kept for the process, so the order is by distance from the
    // tower passed then.
    static std::vector<Vecteur2D> spots;
    if (spots.empty()) {
        for (int x = 32; x < 1024; x += 32)
            for (int y = 32; y < 768; y += 32)
                if (distance(x, y, tower[0], tower[1]) <= 200.0) spots.emplace_back(x, y);
        // The stable sort leaves equally distant points in scan order, which keeps the choice of
        // spot repeatable.
        std::stable_sort(spots.begin(), spots.end(), [&](const Vecteur2D& a, const Vecteur2D& b) {
            return distance(a[0], a[1], tower[0], tower[1]) < distance(b[0], b[1], tower[0], tower[1]);
        });
    }
    return spots;
}

}

Player::Player(Game& game, std::uint32_t seed) : game_(game), entryPoints_(seed) { std::srand(seed); }

const LoopState& Player::loop() const { return loop_; }

long Player::frames() const { return frames_; }

long Player::playUntilLost(long maxFrames) {
    long played = 0;
    while (!game_.hasLoos() && played < maxFrames) {
        step();
        ++played;
    }
    return played;
}

void Player::step() {
    loop_.gameStart = false;

    std::vector<SDL_Event> events;
    if (game_.getIsInTitleScreen()) events.push_back(testsupport::keyDown(SDLK_RETURN));
    // Follows the button as it will be after the events queued so far; loop_ itself only changes
    // once they are replayed below.
    bool held = loop_.clic;
    if (buy(events)) held = false;
    // A button still held is released first, so that the click to continue starts with a fresh
    // press.
    if (game_.getIsInBetwenWave() && !game_.isContinueToPlay()) {
        if (held) events.push_back(button(SDL_MOUSEBUTTONUP, kNeutralX, kNeutralY));
        events.push_back(button(SDL_MOUSEBUTTONDOWN, kNeutralX, kNeutralY));
        events.push_back(button(SDL_MOUSEBUTTONUP, kNeutralX, kNeutralY));
        held = false;
    }
    double x = 0, y = 0;
    std::size_t target = 0;
    const bool aiming = aim(x, y, target);
    if (aiming) {
        if (!held) events.push_back(button(SDL_MOUSEBUTTONDOWN, kNeutralX, kNeutralY));
        events.push_back(motion(x, y));
    } else if (held) {
        events.push_back(button(SDL_MOUSEBUTTONUP, kNeutralX, kNeutralY));
    }

    for (const SDL_Event& e : events) handleEvent(loop_, game_, e, nullptr);

    // Taken before shoot and update, because noteShots recognises a shot by a cooldown that was
    // spent here and is running again afterwards.
    std::vector<double> cooldowns;
    for (const Weapon* w : game_.getWeapons()) cooldowns.push_back(w->getCooldown());
    if (!loop_.pause) {
        if (loop_.clic && game_.isPlaying())
            game_.shoot(Vecteur2D(loop_.coord_souris_x, loop_.coord_souris_y));
        game_.update(kStep);
    }
    if (aiming) noteShots(cooldowns, target, loop_.coord_souris_x, loop_.coord_souris_y);
    ++frames_;
}

bool Player::buy(std::vector<SDL_Event>& events) {
    if (game_.getArgent() < Weapon::price) return false;
    const Vecteur2D tower = game_.getTower().getPos();
    // The first spot that passes both distance checks is the nearest. With the tower at (512,
    // 352), the points 64 px away are too close and the first one taken is (448, 320), 71.6 px
    // away.
    for (const Vecteur2D& spot : turretSpots(tower)) {
        if (distance(spot[0], spot[1], tower[0], tower[1]) < 70.0) continue;
        bool free = true;
        for (const Weapon* w : game_.getWeapons())
            if (distance(spot[0], spot[1], w->getPos()[0], w->getPos()[1]) < 50.0) free = false;
        if (!free) continue;
        events.push_back(button(SDL_MOUSEBUTTONUP, kNeutralX, kNeutralY));
        events.push_back(button(SDL_MOUSEBUTTONDOWN, kIconX, kIconY));
        events.push_back(button(SDL_MOUSEBUTTONUP, kIconX, kIconY));
        events.push_back(button(SDL_MOUSEBUTTONDOWN, spot[0], spot[1]));
        events.push_back(button(SDL_MOUSEBUTTONUP, spot[0], spot[1]));
        return true;
    }
    return false;
}

bool Player::aim(double& x, double& y, std::size_t& target) {
    if (!game_.isPlaying() || game_.getWeapons().empty()) return false;
    // Bookings are matched to grunts by their index in the wave's list, so they mean nothing in
    // another wave.
    if (game_.getCurrentWave() != wave_) {
        wave_ = game_.getCurrentWave();
        pending_.clear();
    }
    const std::vector<Ennemi>& grunts = game_.getWaves()[wave_].getEnnemisInGame();
    // Growing the list keeps the bookings made and gives new grunts until = -1, which is before
    // any frame, so they can be aimed at.
    pending_.resize(grunts.size());
    const Vecteur2D tower = game_.getTower().getPos();
    std::vector<Vecteur2D> turrets;
    for (const Weapon* w : game_.getWeapons()) turrets.push_back(w->getPos());

    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < grunts.size(); ++i) {
        const Ennemi& g = grunts[i];
        if (!g.getIsActivate() || !g.isAlive()) continue;
        // A booking counts only up to its last frame; a grunt still alive after that is aimed at
        // again, as the beams must have missed.
        if (pending_[i].until >= frames_ && pending_[i].expectedHealth <= 0) continue;
        const Vecteur2D at = g.getPos();
        const double gx = at[0], gy = at[1];
        const double toTower = distance(gx, gy, tower[0], tower[1]);
        if (toTower >= best) continue;

        // Lead the shot: where the grunt will be when a beam from the nearest turret gets there.
        const Vecteur2D* nearest = &turrets[0];
        for (const Vecteur2D& t : turrets)
            if (distance(gx, gy, t[0], t[1]) < distance(gx, gy, (*nearest)[0], (*nearest)[1])) nearest = &t;
        double px = gx, py = gy;
        // The first pass times the flight to where the grunt is, the second to the point that
        // gave. For a grunt 160 px away walking straight at the turret, 2 s of flight means 20 px
        // of walk, then 140 px and 1.75 s mean 17.5 px. The walk is capped so the point never
        // passes the tower, and a grunt already on it is not led, which avoids dividing by zero.
        for (int k = 0; k < 2 && toTower > 0; ++k) {
            const double flight = distance(px, py, (*nearest)[0], (*nearest)[1]) / kBeamSpeed;
            const double walk = std::min(kGruntSpeed * flight, toTower);
            px = gx + (tower[0] - gx) / toTower * walk;
            py = gy + (tower[1] - gy) / toTower * walk;
        }
        if (!inWindow(px, py)) continue;
        // Reach is measured to the rounded point, since the mouse event carries whole pixels. Any
        // turret in reach will do, not just the nearest.
        bool reachable = false;
        for (const Weapon* w : game_.getWeapons())
            if (distance(std::lround(px), std::lround(py), w->getPos()[0], w->getPos()[1]) <= w->getRadius())
                reachable = true;
        if (!reachable) continue;

        // Set only once every check has passed, so a nearer grunt that is out of reach does not
        // hide a farther one that can be hit.
        best = toTower;
        x = px;
        y = py;
        target = i;
    }
    return best < std::numeric_limits<double>::infinity();
}

void Player::noteShots(const std::vector<double>& cooldownsBefore, std::size_t target, double x, double y) {
    const std::vector<Weapon*>& weapons = game_.getWeapons();
    int fired = 0;
    double damage = 0, longest = 0;
    for (std::size_t i = 0; i < cooldownsBefore.size() && i < weapons.size(); ++i) {
        if (cooldownsBefore[i] > 0 || weapons[i]->getCooldown() <= 0) continue;
        ++fired;
        damage += weapons[i]->getBeams().back()->getDamage();  // the beam it has just fired
        longest = std::max(longest, distance(x, y, weapons[i]->getPos()[0], weapons[i]->getPos()[1]));
    }
    // The update may have moved the game to another wave, where the target's index would name a
    // different grunt.
    if (fired == 0 || game_.getCurrentWave() != wave_ || target >= pending_.size()) return;
    const Ennemi& grunt = game_.getWaves()[wave_].getEnnemisInGame()[target];
    Pending& p = pending_[target];
    // While a booking runs, the lower health is kept so that beams still in flight count. A grunt
    // at 30 with 10 expected, shot for 20 more, is booked at -10 and aim moves on.
    const double health = p.until >= frames_ ? std::min(grunt.getHealth(), p.expectedHealth) : grunt.getHealth();
    p.expectedHealth = health - damage;
    // The slowest beam sets the wait: 160 px at 80 px a second is 2 s, or 100 frames, and the
    // margin makes it 130.
    p.until = frames_ + static_cast<long>(longest / kBeamSpeed / kStep) + kMissMargin;
}

}

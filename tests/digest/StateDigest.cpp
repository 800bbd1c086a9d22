// StateDigest.cpp — the digests of the game's state, sounds and drawing, field by field.
#include "digest/StateDigest.hpp"

#include "kelvo/headless/Headless.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <iomanip>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace digest {

namespace {

using Game = QuillfernGame;

// A record that grows a field must have it fed below as well.
static_assert(sizeof(Game::Enemy) == 56, "a new Enemy field must join the digest");
// The sum for Projectile is two Vec2 of 8 bytes, four 4-byte fields and a bool padded to 4: 8 + 8
// + 16 + 4 = 36. When one of these sizes changes, extend the matching add() below before changing
// the number here.
static_assert(sizeof(Game::Projectile) == 36, "a new Projectile field must join the digest");
static_assert(sizeof(Game::Pickup) == 20, "a new Pickup field must join the digest");
static_assert(sizeof(Game::Crate) == 28, "a new Crate field must join the digest");
static_assert(sizeof(Game::Barrel) == 24, "a new Barrel field must join the digest");
static_assert(sizeof(Game::UpgradeChoice) == 8, "a new UpgradeChoice field must join the digest");
// Six bools of one byte each, with no padding.
static_assert(sizeof(Game::MenuInput) == 6, "a new MenuInput field must join the digest");

// Feeds values one at a time into a 64-bit multiply-xorshift mix.
class Hasher {
public:
    // Every other overload ends here. The multiplier is odd, so the wrapping multiplication loses
    // no bits: from the same running hash, two different values always give two different hashes.
    // Each value is mixed into the result of those before it, so the order of feeding counts as
    // much as the values.
    void add(std::uint64_t value) {
        hash_ = (hash_ ^ value) * 0x9E3779B97F4A7C15ULL;
        // Multiplication carries differences only towards the high bits; the shift brings them
        // back down to the low ones.
        hash_ ^= hash_ >> 29;
    }
    // 1.0f goes in as 0x3F800000, not as the number 1, so the smallest rounding difference changes
    // the hash.
    void add(float value) { add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    // By way of 32 bits, a negative number is not sign-extended: -1 goes in as 0x00000000FFFFFFFF.
    void add(int value) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
    void add(bool value) { add(std::uint64_t{value ? 1U : 0U}); }
    // Takes scoped enums too, which do not convert to int by themselves. The number of the
    // enumerator is what counts, so inserting one ahead of others changes the digests of states
    // that use the later ones.
    template <typename Enum>
        requires std::is_enum_v<Enum>
    void add(Enum value) {
        add(static_cast<int>(value));
    }
    void add(Game::Vec2 v) {
        add(v.x);
        add(v.y);
    }
    // The length goes in first to keep neighbouring texts apart: "ab" then "c" feeds 2, a, b, 1,
    // c, while "a" then "bc" feeds 1, a, 2, b, c. Pass text as a string_view: a bare const char*
    // would pick the bool overload and count only as true.
    void add(std::string_view text) {
        add(std::uint64_t{text.size()});
        for (const char c : text) {
            // Through unsigned char, a byte above 127, as in UTF-8 text, has the same value
            // whether or not char is signed.
            add(std::uint64_t{static_cast<unsigned char>(c)});
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    // Must not be 0: from 0, feeding zeros would leave the hash at 0, and their number would go
    // unnoticed.
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// The order of the fields in these overloads is part of the digest. Reordering lines changes the
// digests of nearly every state although the game is the same, and the stored record would no
// longer match.
void add(Hasher& h, const Game::Enemy& e) {
    h.add(e.position);
    h.add(e.type);
    h.add(e.variant);
    h.add(e.health);
    h.add(e.maxHealth);
    h.add(e.speed);
    h.add(e.damage);
    h.add(e.radius);
    h.add(e.contactCooldown);
    h.add(e.shotTimer);
    h.add(e.specialTimer);
    h.add(e.phase);
    h.add(e.shooter);
    h.add(e.finalBoss);
    h.add(e.elite);
}

void add(Hasher& h, const Game::Projectile& p) {
    h.add(p.position);
    h.add(p.velocity);
    h.add(p.damage);
    h.add(p.radius);
    h.add(p.life);
    h.add(p.pierce);
    h.add(p.hostile);
}

void add(Hasher& h, const Game::Pickup& p) {
    h.add(p.position);
    h.add(p.kind);
    h.add(p.value);
    h.add(p.age);
}

void add(Hasher& h, const Game::Crate& c) {
    h.add(c.position);
    h.add(c.health);
    h.add(c.maxHealth);
    h.add(c.radius);
    h.add(c.phase);
    h.add(c.hitFlash);
}

void add(Hasher& h, const Game::Barrel& b) {
    h.add(b.position);
    h.add(b.health);
    h.add(b.maxHealth);
    h.add(b.radius);
    h.add(b.hitFlash);
}

void add(Hasher& h, const Game::UpgradeChoice& c) {
    h.add(c.upgrade);
    h.add(c.rarity);
}

void add(Hasher& h, const Game::MenuInput& m) {
    h.add(m.up);
    h.add(m.down);
    h.add(m.left);
    h.add(m.right);
    h.add(m.confirm);
    h.add(m.back);
}

template <typename Records>
void addAll(Hasher& h, const Records& records) {
    h.add(std::uint64_t{records.size()});
    for (const auto& record : records) {
        add(h, record);
    }
}

// The generator's whole state, as the standard library writes it out.
void addGenerator(Hasher& h, const std::mt19937& engine) {
    std::ostringstream text;
    text << engine;
    // One random draw more or less shows here at once, even before it has any effect on the
    // entities.
    h.add(text.view());
}

void addPlayerAndStats(Hasher& h, QuillfernGameTestAccess& a) {
    h.add(a.playerPosition());
    h.add(a.health());
    h.add(a.maxHealth());
    h.add(a.moveSpeed());
    h.add(a.pickupRange());
    h.add(a.attackRange());
    h.add(a.damage());
    h.add(a.attackRate());
    h.add(a.accuracy());
    h.add(a.regeneration());
    h.add(a.critChance());
    h.add(a.critMultiplier());
    h.add(a.projectileCount());
    h.add(a.pierce());
}

void addEntities(Hasher& h, QuillfernGameTestAccess& a) {
    addAll(h, a.enemies());
    addAll(h, a.projectiles());
    addAll(h, a.pickups());
    addAll(h, a.crates());
    addAll(h, a.barrels());
}

void addScreens(Hasher& h, QuillfernGameTestAccess& a) {
    h.add(a.cameraPosition());
    h.add(a.screen());
    h.add(a.returnScreen());
    h.add(a.mainMenuSelection());
    h.add(a.worldSelection());
    h.add(a.pauseSelection());
    h.add(a.settingsSelection());
    h.add(a.endSelection());
    h.add(a.levelUpSelection());
    h.add(a.barrelSelection());
    addAll(h, a.upgradeChoices());
    // The choices are plain enum values with no record overload of add(), so addAll cannot take
    // them; the count is fed first here for the same reason as there.
    h.add(std::uint64_t{a.barrelChoices().size()});
    for (const Game::BarrelBuff buff : a.barrelChoices()) {
        h.add(buff);
    }
}

void addClocks(Hasher& h, QuillfernGameTestAccess& a) {
    h.add(a.runTime());
    h.add(a.spawnTimer());
    h.add(a.attackTimer());
    h.add(a.magnetTimer());
    h.add(a.crateTimer());
    h.add(a.barrelTimer());
    h.add(a.furyTimer());
    h.add(a.hasteTimer());
    h.add(a.leechTimer());
    h.add(a.fpsWindowTime());
    h.add(a.fps());
    h.add(a.frameMilliseconds());
    h.add(a.fpsWindowFrames());
}

void addProgress(Hasher& h, QuillfernGameTestAccess& a) {
    h.add(a.level());
    h.add(a.experience());
    h.add(a.experienceNeeded());
    h.add(a.gold());
    h.add(a.rerollsUsed());
    h.add(a.revivesUsed());
    h.add(a.kills());
    h.add(a.wave());
    h.add(a.lastBossWave());
    h.add(a.finalBossActive());
    h.add(a.won());
}

void addFlagsAndSettings(Hasher& h, QuillfernGameTestAccess& a) {
    h.add(a.closeRequested());
    h.add(a.debugOverlay());
    h.add(a.playerMoving());
    h.add(a.facing());
    h.add(a.world());
    h.add(a.musicVolume());
    h.add(a.effectsVolume());
    h.add(a.fullscreen());
    h.add(a.russian());
    h.add(a.settingsApplied());
    add(h, a.menuButtonsHeld());
    h.add(a.debugKeyHeld());
}

// Position of a texture among the game's own, or -1 for one that is not the game's.
class TextureIndex {
public:
    // Numbers follow the order of insertion: the player frames from 0, then the list below. A
    // texture added in the middle shifts all later ones and changes the digests of frames that
    // draw them.
    explicit TextureIndex(QuillfernGameTestAccess& a) {
        for (const kelvo::Texture2D& frame : a.playerFrames()) {
            insert(frame);
        }
        // The list holds pointers because a list of textures would hold copies, whose addresses no
        // draw call would match.
        for (const kelvo::Texture2D* texture : {
                 &a.basicTexture(),          &a.basicVariantTexture(),     &a.fastTexture(),
                 &a.fastVariantTexture(),    &a.heavyTexture(),            &a.heavyVariantTexture(),
                 &a.bossTexture(),           &a.bossVariantTexture(),      &a.greatBossTexture(),
                 &a.greatBossVariantTexture(), &a.experienceTexture(),     &a.goldTexture(),
                 &a.healTexture(),           &a.itemTexture(),             &a.magnetTexture(),
                 &a.crateTexture(),          &a.barrelTexture(),           &a.hasteIcon(),
                 &a.furyIcon(),              &a.damageIcon(),              &a.maxHealthIcon(),
                 &a.attackSpeedIcon(),       &a.moveSpeedIcon(),           &a.pickupRangeIcon(),
                 &a.attackRangeIcon(),       &a.accuracyIcon(),            &a.projectileCountIcon(),
                 &a.pierceIcon(),            &a.critChanceIcon(),          &a.critDamageIcon(),
                 &a.regenerationIcon(),      &a.selectionTexture(),        &a.playerProjectileTexture(),
                 &a.enemyProjectileTexture(), &a.grassTexture(),           &a.grassDetailATexture(),
                 &a.grassDetailBTexture(),   &a.dirtTexture(),             &a.decorationTexture(),
                 &a.largeDecorationTexture(), &a.smallDecorationTexture(),
             }) {
            insert(*texture);
        }
    }

    int operator()(const kelvo::Texture2D* texture) const {
        const auto found = index_.find(texture);
        // A null pointer is never inserted, so it gives -1 as well.
        return found == index_.end() ? -1 : found->second;
    }

private:
    // The size is read before the insertion, so the first texture gets 0 and the next 1. An
    // address already present keeps its number and uses up no new one.
    void insert(const kelvo::Texture2D& texture) { index_.emplace(&texture, static_cast<int>(index_.size())); }

    std::unordered_map<const kelvo::Texture2D*, int> index_;
};

} // namespace

// The generator is only written out as text, never drawn from, so taking this digest does not
// shift the random numbers that play will get next.
std::uint64_t stateDigest(QuillfernGameTestAccess& a) {
    Hasher h;
    addPlayerAndStats(h, a);
    addEntities(h, a);
    addScreens(h, a);
    addClocks(h, a);
    addProgress(h, a);
    addFlagsAndSettings(h, a);
    addGenerator(h, a.randomEngine());
    return h.value();
}

std::uint64_t soundDigest(QuillfernGameTestAccess& a) {
    // The place in this array is the clip's number in the digest: 0 for the shot, 5 for the music.
    // Keep the order, and add new clips at the end.
    const std::array<const kelvo::AudioClip*, 6> clips{&a.shotClip(),   &a.hurtClip(), &a.rewardClip(),
                                                       &a.pickupClip(), &a.bossClip(), &a.musicClip()};
    Hasher h;
    const std::vector<kelvo::headless::PlayedSound>& sounds = kelvo::headless::playedSounds();
    h.add(std::uint64_t{sounds.size()});
    for (const kelvo::headless::PlayedSound& sound : sounds) {
        // Stays -1 for a sound whose clip is none of the six.
        int clip = -1;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            if (clips[i] == sound.clip) {
                clip = static_cast<int>(i);
            }
        }
        h.add(clip);
        h.add(sound.volume);
    }
    // Comes after the loop, which still reads the recorded sounds. A second call straight after
    // this one therefore hashes just a count of 0, so take this digest once per stretch of play.
    kelvo::headless::clearRecords();
    return h.value();
}

std::uint64_t drawDigest(QuillfernGameTestAccess& a) {
    kelvo::headless::RecordingRenderer recorder;
    // The frame is drawn here into the recorder, so the caller need not have rendered anything;
    // the calls are read only once it is complete.
    a.game.render(recorder.renderer());
    const TextureIndex textureIndex(a);
    Hasher h;
    h.add(std::uint64_t{recorder.calls().size()});
    for (const kelvo::headless::DrawCall& call : recorder.calls()) {
        h.add(call.kind);
        // The index stands in for the pointer, which can differ from run to run and would make a
        // stored digest useless.
        h.add(textureIndex(call.texture));
        h.add(call.x);
        h.add(call.y);
        h.add(call.width);
        h.add(call.height);
        h.add(call.color.r);
        h.add(call.color.g);
        h.add(call.color.b);
        h.add(call.color.a);
        h.add(std::string_view(call.text));
        h.add(call.size);
        h.add(call.centered);
    }
    return h.value();
}

std::string hex(std::uint64_t value) {
    std::ostringstream text;
    // Padded to 16 digits, so 0x1f becomes 000000000000001f and every digest in the record has the
    // same width.
    text << std::hex << std::setw(16) << std::setfill('0') << value;
    return text.str();
}

} // namespace digest

#pragma once
// What a computer player allied with the local player tells him about support and villages: a
// chat line drawn from a small list of texts of the kind, and the kind's voice cue. The texts are
// localized texts whose keys "Def\DefAcksCPU.dat" lists:
//
//     {
//         *APOYO { *TEXTO LTEXT_ACK_APOYO_1 *TEXTO LTEXT_ACK_APOYO_2 }
//         *NO_PUEDO { *TEXTO LTEXT_ACK_NO_PUEDO }
//     }
//
// One table serves every strategy of a game: the first takes it made and loaded, each gives its
// reference back, and the last one frees it.
#include <cstdint>

#include "base/Lista.h"

class CCivilizacion;
class CMundo;

// Kinds of acknowledgement, also their keyword ids in the file.
enum TTipoAckCPU : int32_t {
    ACK_CPU_APOYO = 0,          // support objectives for an ally
    ACK_CPU_PUEBLO = 1,         // a village conquest for an ally
    ACK_CPU_AYUDAME = 2,        // asks its allies for support
    ACK_CPU_NO_DISPONIBLE = 3,  // a scripted side answers a player's notice
    ACK_CPU_NO_PUEDO = 4,       // a troop need it cannot serve
};
constexpr int kNumTiposAckCPU = 5;
// The voice cue of kind k is this + k.
constexpr int32_t kVozPrimerAckCPU = 22;
// The chat kind of the line.
constexpr int32_t kChatAckCPU = 2;

class CTablaAcksCPU {
public:
    CTablaAcksCPU() = default;
    ~CTablaAcksCPU() { Vaciar(); }
    CTablaAcksCPU(const CTablaAcksCPU&) = delete;
    CTablaAcksCPU& operator=(const CTablaAcksCPU&) = delete;

    // Frees every text.
    void Vaciar();
    // Tells the local player, when he has a civilization allied with the given one, a text of
    // the kind with that civilization's name as sender, and plays the kind's voice cue, through
    // the world's game interface (none: nothing is shown). The lock-step sequence does not move.
    void Enviar(CMundo* mundo, const CCivilizacion* civilizacion, int32_t tipo) const;
    // The texts of a kind; null outside 0..4.
    const CLista<char16_t*>* DarTextos(int32_t tipo) const;

    bool cargada = false;
    int32_t referencias = 0;
    CLista<char16_t*> textos[kNumTiposAckCPU];  // owned copies
};

// Empties the lists and reads "Def\DefAcksCPU.dat" (a file that cannot be read leaves them empty;
// an unknown top-level keyword ends the reading with what was read). Loaded, one reference.
void CargarAcksCPU(CTablaAcksCPU* tabla);
// A text of the list drawn from the game generator with the generator frozen, so the shared
// sequence stays where it is; "Unknown" for an empty list.
const char16_t* DarTextoAckAleatorio(const CLista<char16_t*>& lista);

// The game's table, made and loaded when there is none, with one more reference.
CTablaAcksCPU* TomarTablaAcksCPU();
// One reference less; below one the table is freed.
void DevolverTablaAcksCPU();
// The game's table; null when none is held.
CTablaAcksCPU* DarTablaAcksCPU();

/*
 * Turns a game event into a four-letter sound id and hands it to the inherited sound manager.
 * Troop calls pass through VozTropa, which drops troops outside the local civilization and has
 * ConstruirId fill in the template; announcer and chat calls look their id up instead. Each cue
 * ends in TocarEnPunto or TocarSinPosicion, which stay silent when the manager or the id is null,
 * so a lookup says "no sound" by returning null. The id functions are static and keep no state.
 */
#include "interface/VocesUnidades.h"

#include <cstring>

#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

// A troop type whose race is its civilization's, not its definition's.
constexpr uint32_t kFlagRazaCivilizacion = 0x2000;

struct TLetraTipo {
    const char* tipo;
    char letra;
};
// Names may share a letter, and with it a voice: CENTURION and CENTURION_A_PIE both give Z. The
// match is exact, case included.
const TLetraTipo kLetrasTipo[] = {
    {"CENTURION", 'Z'},         {"CENTURION_A_PIE", 'Z'},   {"MEDICO", 'I'},
    {"EXPLORADOR", 'E'},        {"MENSAJERO", 'E'},         {"INFANTERIA_PESADA", 'P'},
    {"ARQUERO", 'A'},           {"PIQUERO", 'Q'},           {"CABALLERIA_PESADA", 'C'},
    {"CABALLERIA_ARQUERA", 'K'}, {"BALLESTA_MOVIL", 'B'},   {"ARIETE", 'W'},
    {"TORRE_ASALTO", 'Y'},      {"ESCALA", 'X'},            {"GLADIADOR", 'P'},
    {"CUADRIGA", 'D'},
};

// Indexed directly by the VOZ_ values, so the order here must follow that enum: VOZ_VICTORIA is 11
// and picks IAWV.
const char* const kAnunciador[kNumVocesAnunciador] = {
    "IAMH", "IAMP", "IAMT", "IAMA", "IAMC", "IAME", "IASE", "IASO", "IASC",
    "IASF", "IASM", "IAWV", "IAWD", "IAWN", "IAWB", "IAWA", "IAWE", "IAWT",
    "IAWP", "IAIE", "IAIC", "IAIJ", "IACA", "IACP", "IACH", "IACN", "IACM",
};

// The people letter of a race's flag word.
char LetraRaza(const TDefRaza* raza) {
    if (!raza) return 'x';
    // The first set bit wins, so flags of 0x3 give 'R'.
    if (raza->flags & 0x1) return 'R';
    if (raza->flags & 0x2) return 'G';
    if (raza->flags & 0x4) return 'E';
    return 'x';
}

}  // namespace

void CVocesUnidades::Init(int32_t nuevo) {
    CEmisorSonidos::Init();
    PonerValor(nuevo);
}

bool CVocesUnidades::EsTropaLocal(const CTropa* tropa) {
    const CCivilizacion* local = DarCivilizacionLocal(0);
    return tropa && local && tropa->DarCivilizacion() == local;
}

char CVocesUnidades::LetraTipo(const char* tipo) {
    // A null name matches no row and gets 'L' as well.
    for (const TLetraTipo& fila : kLetrasTipo) {
        if (tipo && std::strcmp(tipo, fila.tipo) == 0) return fila.letra;
    }
    return 'L';
}

// The troop must not be null; ConstruirId checks that before the call.
char CVocesUnidades::LetraPueblo(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (tipo && (tipo->flags & kFlagRazaCivilizacion) != 0) {
        const CCivilizacion* civilizacion = tropa->DarCivilizacion();
        return LetraRaza(civilizacion ? civilizacion->DarRaza() : nullptr);
    }
    return LetraRaza(tropa->DarRaza());
}

// For a troop whose race has flag 0x2 and whose base type is ARQUERO, IxxM becomes IGAM. A
// template under four letters is returned unfilled, since positions 1 and 2 might not exist.
std::string CVocesUnidades::ConstruirId(const char* plantilla, const CTropa* tropa) {
    std::string id(plantilla ? plantilla : "", 0, 4);
    if (!tropa || id.size() < 4) return id;
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    id[1] = LetraPueblo(tropa);
    id[2] = LetraTipo(tipo ? tipo->base : nullptr);
    return id;
}

const char* CVocesUnidades::DarIdAnunciador(int32_t voz) {
    return voz >= 0 && voz < kNumVocesAnunciador ? kAnunciador[voz] : nullptr;
}

const char* CVocesUnidades::DarIdChat(int32_t tipo) {
    switch (tipo) {
        case 0:
        case 1: return "IASG";
        case 2: return "IAAL";
        case 3: return "IAEN";
        default: return nullptr;
    }
}

void CVocesUnidades::VozTropa(const char* plantilla, TVector2D punto, const CTropa* tropa) {
    // The local check also rejects a null troop, so ConstruirId gets a real one here. The
    // temporary string lives until the end of this statement, and the id pointer is valid no
    // longer than that.
    if (EsTropaLocal(tropa)) TocarEnPunto(ConstruirId(plantilla, tropa).c_str(), punto);
}

void CVocesUnidades::VozMover(TVector2D punto, const CTropa* tropa, bool correr) {
    VozTropa(correr ? kPlantillaCorrer : kPlantillaMover, punto, tropa);
}

void CVocesUnidades::VozAtacar(TVector2D punto, const CTropa* tropa, bool ctrl) {
    VozTropa(ctrl ? kPlantillaAtacarCtrl : kPlantillaAtacar, punto, tropa);
}

void CVocesUnidades::VozOrden(TVector2D punto, const CTropa* tropa) {
    VozTropa(kPlantillaOrden, punto, tropa);
}

void CVocesUnidades::VozSeleccion(TVector2D punto, const CTropa* tropa) {
    VozTropa(kPlantillaSeleccion, punto, tropa);
}

void CVocesUnidades::VozNo(TVector2D punto) { TocarEnPunto(kVozNo, punto); }

void CVocesUnidades::VozAviso(TVector2D punto) { TocarEnPunto(kVozAviso, punto); }

void CVocesUnidades::VozChat(int32_t tipo) { TocarSinPosicion(DarIdChat(tipo)); }

void CVocesUnidades::VozMostrarInterfaz() { TocarSinPosicion(kVozMostrar); }

void CVocesUnidades::VozOcultarInterfaz() { TocarSinPosicion(kVozOcultar); }

void CVocesUnidades::TocarVoz(int32_t voz) { TocarSinPosicion(DarIdAnunciador(voz)); }

void CVocesUnidades::TocarEnPunto(const char* id, TVector2D punto) {
    // The ground plane is x and z, so z goes in as the second coordinate.
    if (gestor && id) gestor->TocarEnPosicion(id, punto.x, punto.z, 1.0f, 0, 0);
}

void CVocesUnidades::TocarSinPosicion(const char* id) {
    if (gestor && id) gestor->TocarNombre(id, 1.0f, 0, 0);
}

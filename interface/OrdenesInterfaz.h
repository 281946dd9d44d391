#pragma once
// The helpers of the interface's click orders and voices: they reach the interface's private
// state as its friend, so its class keeps only the operations others call.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"
#include "interface/RefEnte.h"
#include "interface/ResultadoPicking.h"

class CInterfazJuego;
class CPueblo;
class CTropa;
struct TOrdenTropa;

// The armed order modes: what the next click on the map or the minimap carries out. An armed
// order the selection cannot carry out becomes ARMADA_IMPOSIBLE until it is disarmed.
enum : int32_t {
    ARMADA_IMPOSIBLE = -1,
    ARMADA_NINGUNA = 0,
    ARMADA_MOVER = 1,
    ARMADA_ATACAR = 2,
    ARMADA_UNIR = 3,
    ARMADA_DESMANTELAR = 4,
    ARMADA_ORIENTAR = 5,
    ARMADA_CORRER = 6,
    ARMADA_PROTEGER = 7,
    ARMADA_PATRULLAR = 9,
    ARMADA_AVISO = 10,
    ARMADA_REUNION = 11,
    ARMADA_REPARAR = 12,
    ARMADA_CONSTRUIR = 13,
    ARMADA_HABILIDAD = 14,
};

// Option bits of the interface's move orders: run, Ctrl held, given through a button or the
// minimap, the heading taken from a drag.
constexpr uint32_t kOpcionCorrer = 0x1;
constexpr uint32_t kOpcionCtrl = 0x2;
constexpr uint32_t kOpcionBoton = 0x10;
constexpr uint32_t kOpcionRumboArrastre = 0x20;

struct TOrdenesInterfaz {
    // A troop order record queued behind the troops' current ones.
    static TOrdenTropa Encolada(int32_t codigo, TVector2D punto, uint32_t opciones,
                                int32_t accion = -1);
    // The troops of the selection (a soldier entry gives its troop's reference), each once.
    static std::vector<TRefEnte*> RefsTropas(const CInterfazJuego& ij);
    static void Encolar(CInterfazJuego& ij, const TOrdenTropa& orden,
                        const std::vector<TRefEnte*>& refs);
    // Shift queues, unless the last selection entry's troop takes no orders from clicks.
    static bool Encolando(const CInterfazJuego& ij);
    static void Banderin(CInterfazJuego& ij, TVector2D punto);
    static TResultadoPicking Objetivo(CInterfazJuego& ij, TVector2D punto, int32_t idMuralla,
                                      bool picar, uint32_t* opciones);

    static void SobreTropaPropia(CInterfazJuego& ij, CTropa* objetivo, bool ctrl,
                                 const std::vector<TRefEnte*>& propias, bool encolar);
    static void CurarOProteger(CInterfazJuego& ij, const CTropa& objetivo, bool ctrl,
                               const std::vector<TRefEnte*>& refs, bool encolar);
    // An issued order on a target id, or its queued record of that code with the target.
    template <class FEmitir>
    static void SobreEnte(CInterfazJuego& ij, int32_t codigo, int32_t id, bool ctrl,
                          const std::vector<TRefEnte*>& refs, bool encolar, FEmitir emitir);

    static bool MismoTipo(const CTropa& tropa, const CTropa& objetivo);
    // The troops with a soldier marked inside the view rectangle, each once.
    static std::vector<CTropa*> TropasEnPantalla(const CInterfazJuego& ij);
    // The point ahead of the troop it can stand on, turning up to 10 degrees; false for none.
    static bool PuntoDelante(const CTropa& tropa, TVector2D* punto);
    static void TrasClicArmado(CInterfazJuego& ij, bool shift);
    static void Construir(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl,
                          bool shift);
    static bool PuedeColocar(CInterfazJuego& ij, const TResultadoPicking& pick, float x, float y);
    // The selected troops of the pueblo's two lists: those that build a garrison there and those
    // that enter it.
    static void ListasPueblo(CInterfazJuego& ij, const CPueblo& pueblo,
                             std::vector<TRefEnte*>* constructoras,
                             std::vector<TRefEnte*>* entrantes, bool* hayConstructor,
                             bool* hayOtra, int32_t* jugador);
    static bool AtacarPradera(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl,
                              bool shift);
    static void Atacar(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl, bool shift);
    static void Proteger(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl,
                         bool shift);
    static void Reparar(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl, bool shift);
    static void MoverArmado(CInterfazJuego& ij, float x, float y, bool ctrl, bool shift);
};

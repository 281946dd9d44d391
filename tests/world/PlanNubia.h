#pragma once
// What a player does to win the Nubian archers, each step once the one before is done: the army
// crosses by the north bridge and holds the east bank at the middle bridge's site, the general
// behind it, against the Kushite lancers sent to finish the bridge (outnumbered, these slip away
// and charge back); from tick 600 the army and the general take Faras, whose archers join them,
// and hold before it while the Kushite host hunts the general and the assault comes back for the
// village; from tick 2,400, with Faras won, down the east bank to Mirgissa; once it is won, the
// army across the cataract to Semna, the general to the west bank's foot of the ford, out of the
// reach of Semna's archers. From Faras on the acolytes follow the general.
//
// Meanwhile, as a player uses his troops' abilities when their moment comes: the priest, left at
// Buhen, calls up a mirage of the first Kushite troop that comes within his reach once the army
// has gone for Mirgissa, and prays his mana back once it has come up; the first troop of the army
// that stands wounded out of the fight near the acolytes gets their souls; Faras's archers shoot
// rapidly once they stand shooting.
//
// The game is the caller's, headless or in the game mode (see tests/world/JuegoSinVista.h).
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "defs/DefUnidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

template <class TJuego>
class CPlanNubia {
public:
    explicit CPlanNubia(TJuego& juego) : juego(juego) {}

    // Gives the orders of every step whose moment has come; false when one failed.
    bool Paso() {
        while (Llegado()) {
            if (!Ordenes(fase++)) {
                return false;
            }
        }
        Espejismo();
        Rezo();
        Almas();
        DisparoRapido();
        return true;
    }
    // The steps given so far; 4 once the army was sent to Semna.
    int DarFase() const { return fase; }
    // Whether each ability was ordered.
    bool DioEspejismo() const { return espejismo; }
    bool DioRezo() const { return rezo; }
    bool DioAlmas() const { return almas; }
    bool DioDisparoRapido() const { return disparoRapido; }

private:
    bool Llegado() {
        switch (fase) {
            case 0: return juego.Ticks() >= 5;
            case 1: return juego.Ticks() >= 600;
            case 2: return juego.Cumplidos() >= 1 && juego.Ticks() >= 2400;
            case 3: return juego.Cumplidos() >= 2;
            default: return false;
        }
    }
    bool Ordenes(int paso) {
        switch (paso) {
            case 0: return Todos({40.0f, 46.0f}, {38.0f, 50.0f}, paso);
            case 1: return Todos({45.0f, 51.0f}, {44.0f, 53.0f}, paso);
            case 2: return Todos({45.0f, 38.0f}, {44.0f, 39.0f}, paso);
            default: return Todos({13.0f, 12.0f}, {26.0f, 26.0f}, paso);
        }
    }
    // Every troop of the army still standing to the point, the general to his; from the way to
    // Faras (step 1) on the acolytes follow the general, kept out of the fight at the bridge site.
    bool Todos(TVector2D ejercito, TVector2D general, int paso) {
        for (const char* tropa :
             {"GuardiaFaraon", "Lanceros", "LancerosTebas", "ArquerosFaras", "ArquerosMirgissa"}) {
            if (juego.Tropa("Egipcios", tropa)) {
                (void)juego.Mover(tropa, ejercito);
            }
        }
        (void)juego.Mover("General", general);
        if (paso >= 1 && juego.Tropa("Egipcios", "Acolitos")) {
            (void)juego.Mover("Acolitos", {general.x - 2.0f, general.z});
        }
        return true;
    }

    // The mirage of the first Kushite troop that comes within the priest's reach with his mana
    // full, once the army has gone for Mirgissa: the raiders over the north bridge or the riders
    // up the west bank; where the army has beaten both on its way (the easy level: Buhen's
    // archers and the general meet the riders at the cataract), a band of the host or the
    // lancers.
    void Espejismo() {
        const CTropa* sacerdote = juego.Tropa("Egipcios", "Sacerdote");
        if (espejismo || fase < 3 || !sacerdote ||
            sacerdote->DarMana() < sacerdote->DarManaMaximo()) {
            return;
        }
        for (const char* nombre : {"Incursores", "Jinetes", "JinetesReales", "HuesteNorte",
                                   "HuesteSur", "Asalto", "Pontoneros"}) {
            const CTropa* enemiga = juego.Tropa("Kush", nombre);
            const int32_t id = enemiga ? enemiga->DarHandle() : -1;
            if (enemiga && sacerdote->PuedeUsarHabilidadPorNombre("ESPEJISMO_MANEJABLE", id)) {
                espejismo = juego.Habilidad("Sacerdote", "ESPEJISMO_MANEJABLE", id);
                return;
            }
        }
    }
    // The prayer, once the mirage is up.
    void Rezo() {
        CTropa* sacerdote = juego.Tropa("Egipcios", "Sacerdote");
        if (!espejismo || rezo || !sacerdote ||
            sacerdote->DarControl().DarTipoAccion() == ACCION_ESPEJISMO_MANEJABLE ||
            sacerdote->DarEspejismos().DarNumElementos() == 0) {
            return;
        }
        rezo = juego.Habilidad("Sacerdote", "REZAR", -1);
    }
    // The souls, for the first troop of the army that stands out of the fight within the
    // acolytes' walk wounded by more than an acolyte's life: the sacrifice gives back more than
    // it takes.
    void Almas() {
        const CTropa* acolitos = juego.Tropa("Egipcios", "Acolitos");
        if (almas || !acolitos || !acolitos->DarDefUnidad()) {
            return;
        }
        const int32_t vidaAcolito = acolitos->DarDefUnidad()->vida;
        for (const char* nombre : {"GuardiaFaraon", "Lanceros", "LancerosTebas"}) {
            const CTropa* tropa = juego.Tropa("Egipcios", nombre);
            if (tropa && Heridas(*tropa) > vidaAcolito && FueraDeCombate(*tropa) &&
                FueraDeCombate(*acolitos) &&
                Distancia2(*tropa, *acolitos) < kAlcanceAlmas * kAlcanceAlmas) {
                almas = juego.Habilidad("Acolitos", "ALMAS", tropa->DarHandle());
                return;
            }
        }
    }
    // The rapid shooting of Faras's archers, once they stand shooting at an enemy from where they
    // hold.
    void DisparoRapido() {
        const CTropa* arqueros = juego.Tropa("Egipcios", "ArquerosFaras");
        if (disparoRapido || !arqueros || FueraDeCombate(*arqueros) ||
            arqueros->DarControl().DarEstado() != ESTADO_QUIETO ||
            !arqueros->PuedeUsarHabilidadPorNombre("DISPARO_RAPIDO", -1)) {
            return;
        }
        disparoRapido = juego.Habilidad("ArquerosFaras", "DISPARO_RAPIDO", -1);
    }

    static int32_t Heridas(const CTropa& tropa) {
        int32_t vida = 0;
        for (auto* n = tropa.DarUnidades().DarCabeza(); n; n = n->siguiente) {
            vida += n->elemento->DarVida() > 0 ? n->elemento->DarVida() : 0;
        }
        return tropa.DarDefUnidad()->vida * tropa.DarUnidades().DarNumElementos() - vida;
    }
    static bool FueraDeCombate(const CTropa& tropa) {
        const CComportamientoTropa* comportamiento = tropa.DarComportamiento();
        return !comportamiento || !comportamiento->EstaEnCombate();
    }
    static float Distancia2(const CTropa& a, const CTropa& b) {
        const TVector2D d = a.DarPosicion2D().Diferencia(b.DarPosicion2D());
        return d.x * d.x + d.z * d.z;
    }
    // The acolytes walk to a wounded troop this far off.
    static constexpr float kAlcanceAlmas = 15.0f;

    TJuego& juego;
    int fase = 0;
    bool espejismo = false;
    bool rezo = false;
    bool almas = false;
    bool disparoRapido = false;
};

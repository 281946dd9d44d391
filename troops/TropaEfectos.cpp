// The troop's ability effects: an entry per ability switched on, with the ability's activation
// bits in the troop's two masks, counted down, paid for every tick and ended by time, mana,
// combat, movement or the aura that gave it.
#include <algorithm>
#include <new>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionConstruir.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/DepuracionTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Brain attitude bit: defensive.
constexpr uint32_t kCerebroDefensivo = 0x2;

// A null name yields null without a lookup; other names are interned first, because the definition
// search takes the interned form.
const TDefHabilidad* HabilidadDe(const char* nombre) {
    return nombre ? BuscarDefHabilidad(InternarNombre(nombre)) : nullptr;
}

}  // namespace

// --- switching on ---

void CTropa::ActivarHabilidad(const TDefHabilidad* habilidad, const TVector2D* punto,
                              bool cobrar) {
    if (!habilidad) {
        return;
    }
    auto* efecto = new (std::nothrow) TEfectoTropa;
    // A non-zero result from the insertion counts as failure. The entry is freed and nothing else
    // has changed yet: no bits set, no mana taken.
    if (!efecto || efectos.Insertar(efecto, -1) != 0) {
        delete efecto;
        return;
    }
    // The entry is already in the list, so its ability must be set before any call below that may
    // walk efectos and read habilidad.
    efecto->habilidad = habilidad;
    const uint32_t f = habilidad->flagsTipo;
    // The first matching kind decides which time is counted: vision block, then lifetime, then
    // plain duration. A plain duration of 0 means no time limit, as TerminaPorTiempo shows.
    if ((f & FLAG_BLOQUEAR_VISION_TARGET) != 0) {
        efecto->ticks = habilidad->tiempoBloqueoVisionTarget;
        QuitarVision();
        ActualizarVision();
    } else if ((f & FLAG_TIEMPO_VIDA) != 0) {
        efecto->ticks = habilidad->tiempoVida;
        // The point is kept in this branch alone. TerminarEfecto reads it back as the destination
        // when the ability has FLAG_REGRESAR_BOSQUE.
        if (punto) {
            efecto->x = punto->x;
            efecto->z = punto->z;
        }
    } else {
        efecto->ticks = std::max(habilidad->tiempoDuracion, 0);
    }
    if (EsHabilidad(habilidad, NombreInterno("FRENESI"))) {
        PonerVelocidadMovimiento(DarVelocidad());
    } else if ((EsHabilidad(habilidad, NombreInterno("DISPARO_FUEGO")) ||
                EsHabilidad(habilidad, NombreInterno("DISPARO_METRALLA"))) &&
               comportamiento) {
        comportamiento->ActualizarArmaProyectil();
    }
    habilidadesActivas[0] |= habilidad->flagsActivacion;
    habilidadesActivas[1] |= habilidad->flagsActivacion2;
    // This is the one-off activation cost; the running cost of modifiers is taken by
    // CobrarContinuo each tick. Mana is not checked here, so a caller that needs it to suffice
    // must check first.
    if (cobrar && !HabilidadesGratis()) {
        mana -= DarCosteActivacion(habilidad);
    }
    // Sight is worked out again now that the activation bits are in the masks; the earlier refresh
    // ran before they were set.
    if ((f & FLAG_BLOQUEAR_VISION_TARGET) != 0) {
        ActualizarVision();
    }
    RefrescarSiSeleccionada();
}

void CTropa::ActivarHabilidadPorNombre(const char* nombre, const TVector2D* punto) {
    if (const TDefHabilidad* habilidad = HabilidadDe(nombre)) {
        ActivarHabilidad(habilidad, punto);
    }
}

// --- every tick ---

void CTropa::ActualizarEfectos() {
    // Collects the sight changes of running and of every entry, so that ActualizarVision runs at
    // most once per tick.
    bool vision = false;
    // Running has no entry of its own here. It is judged by the FISICO definition with a null
    // entry, so mana and situation can stop it but no tick count does. Without that definition the
    // troop simply stops running.
    if ((flags & FLAG_TROPA_CORRIENDO) != 0) {
        const TDefHabilidad* fisico = HabilidadDe(NombreInterno("FISICO"));
        bool cambio = false;
        if (!fisico || DebeTerminarEfecto(nullptr, fisico, &cambio)) {
            PonerCorrer(false);
        }
        vision = vision || cambio;
    }
    int32_t i = 0;
    while (i < efectos.DarNumElementos()) {
        TEfectoTropa* efecto = efectos[i];
        bool cambio = false;
        if (DebeTerminarEfecto(efecto, efecto->habilidad, &cambio)) {
            // The last entry took this place: it is examined next.
            TerminarEfecto(i);
        } else {
            // Only an entry that survives this tick's check heals, so the tick on which it ends
            // gives no cure.
            if ((efecto->habilidad->flagsActivacion & FLAG_HABILIDAD_CURACION_RAPIDA) != 0) {
                CurarHeridaCercana(efecto->habilidad);
            }
            i++;
        }
        vision = vision || cambio;
    }
    if (vision) {
        ActualizarVision();
    }
}

// Besides answering, this does the tick's work: it counts the entry down, charges modifiers and
// keeps the attitude. It must therefore run once per tick for each effect. A null entry skips the
// countdown.
bool CTropa::DebeTerminarEfecto(TEfectoTropa* efecto, const TDefHabilidad* habilidad,
                                bool* vision) {
    const uint32_t f = habilidad->flagsTipo;
    // Permanent abilities leave before the countdown, the charge and even the write to vision, so
    // the caller has to initialise that flag itself.
    if ((f & FLAG_PERMANECER_ON) != 0) {
        return false;
    }
    *vision = false;
    bool termina = mana <= 0 && (f & FLAG_BLOQUEAR_VISION_TARGET) == 0;
    // A brain that has gone back to defensive is made offensive again on each tick; QuitarEfecto
    // undoes this when the ability goes.
    if ((f & FLAG_AGRESIVIDAD) != 0 && cerebro && (cerebro->DarFlags() & kCerebroDefensivo) != 0) {
        cerebro->PonerActitudOfensiva(true);
    }
    if (efecto) {
        // The count drops before it is tested: 3 ticks become 2, 1, 0 and the effect ends on the
        // third call. It stays at 0 afterwards instead of going negative.
        efecto->ticks = std::max(efecto->ticks - 1, 0);
        termina = termina || TerminaPorTiempo(*efecto, vision);
    }
    if ((f & FLAG_MODIFICADOR) != 0) {
        // CobrarContinuo stands on the left of the || so that the charge is made even when the
        // effect is already ending.
        termina = CobrarContinuo(habilidad) || termina;
        if (!termina && AbortaPorSituacion(habilidad)) {
            termina = true;
            *vision = true;
        }
    }
    if ((f & FLAG_MEJORIA_CENTURION) != 0) {
        // Assignment, not ||: the bond alone decides, and an earlier verdict from mana, time or
        // combat is overwritten.
        termina = !MejoraCenturionVigente(habilidad);
    }
    if ((f & FLAG_MEJORIA_MEDICO) != 0) {
        // The healer's aura likewise overrules the earlier verdict. Losing the source or leaving
        // its aura ends the effect at once; otherwise only the nearby-enemies condition below can
        // still end it.
        const CUnidad* fuente = BuscarUnidad(idFuenteRegeneracion);
        if (!fuente || !fuente->TropaEnAura(DarHandle())) {
            return true;
        }
        termina = false;
    } else if (termina) {
        return true;
    }
    return (habilidad->condiciones & FLAG_CONDICION_ENEMIGOS_CERCANOS) != 0 && !HayEnemigosCerca();
}

// The entry's time ran out: a vision block, a lifetime, or a duration (which changes sight).
bool CTropa::TerminaPorTiempo(const TEfectoTropa& efecto, bool* vision) const {
    if (efecto.ticks != 0) {
        return false;
    }
    const uint32_t f = efecto.habilidad->flagsTipo;
    if ((f & (FLAG_BLOQUEAR_VISION_TARGET | FLAG_TIEMPO_VIDA)) != 0) {
        return true;
    }
    // An entry without a duration sits at 0 ticks from the start, so reaching this point with
    // tiempoDuracion 0 means unlimited, not expired.
    if (efecto.habilidad->tiempoDuracion != 0) {
        *vision = true;
        return true;
    }
    return false;
}

// A modifier ends when the troop fights or is attacked, or moves, as the ability says; flyers
// never.
bool CTropa::AbortaPorSituacion(const TDefHabilidad* habilidad) const {
    if (tipo && (tipo->flags & FLAG_VOLADORA) != 0) {
        return false;
    }
    const uint32_t f = habilidad->flagsTipo;
    // Being targeted counts as combat even if the troop itself is not fighting.
    const bool combate = comportamiento && (comportamiento->EstaEnCombate() ||
                                            comportamiento->DarNumAtacantes() > 0);
    return ((f & FLAG_ABORTAR_HABILIDAD_AL_COMBATIR) != 0 && combate) ||
           ((f & FLAG_ABORTAR_HABILIDAD_AL_MOVER) != 0 && control.DarEstado() != ESTADO_QUIETO);
}

// The binding centurion lives, still holds the troop in its aura, and the level of its points is
// the one the ability needs.
bool CTropa::MejoraCenturionVigente(const TDefHabilidad* habilidad) const {
    const CUnidad* vinculada = BuscarUnidad(idUnidadVinculada);
    const CCivilizacion* suya = vinculada ? vinculada->DarCivilizacion() : nullptr;
    // The level must match exactly. If the ability needs level 2 and the centurion's experience
    // reaches level 3, the effect ends just as if he had left.
    return vinculada && vinculada->TropaEnAura(DarHandle()) && suya &&
           suya->NivelPara(vinculada->DarExperiencia()) == habilidad->nivelNecesario;
}

// --- ending ---

void CTropa::TerminarEfecto(int32_t indice) {
    const TEfectoTropa* efecto = efectos[indice];
    // The definition is copied out because QuitarEfecto frees the entry; efecto must not be used
    // after that call. Familiars, the forest return and the aura links are handled on this path
    // only, while QuitarEfecto holds the undoing shared with other callers.
    const TDefHabilidad* habilidad = efecto->habilidad;
    const uint32_t f = habilidad->flagsTipo;
    if (EsHabilidad(habilidad, NombreInterno("FISICO")) ||
        EsHabilidad(habilidad, NombreInterno("FRENESI"))) {
        control.AjustarVelocidadUnidades(true);
    }
    if (EsHabilidad(habilidad, NombreInterno("SOLTAR_FAMILIAR_HALCON")) ||
        EsHabilidad(habilidad, NombreInterno("SOLTAR_FAMILIAR_LOBO"))) {
        RecogerFamiliares();
    }
    if ((f & FLAG_REGRESAR_BOSQUE) != 0) {
        const TVector2D punto = CrearVector2D(efecto->x, efecto->z);
        IniciarRegresoBosque(&punto);
    }
    // The entry is still listed here, so TieneVisionBloqueada still answers true; QuitarEfecto
    // refreshes sight again once it has gone.
    if ((f & FLAG_BLOQUEAR_VISION_TARGET) != 0 && control.DarEstado() == ESTADO_QUIETO &&
        control.DarSubestado() == 0) {
        ActualizarVision();
    }
    if ((f & FLAG_MEJORIA_CENTURION) != 0) {
        idUnidadVinculada = -1;
        flags &= ~FLAG_TROPA_VINCULADA;
    }
    if ((f & FLAG_MEJORIA_MEDICO) != 0) {
        idFuenteRegeneracion = -1;
        flags &= ~FLAG_TROPA_REGENERANDO;
    }
    QuitarEfecto(habilidad);
    RefrescarSiSeleccionada();
}

// Every released familiar that belongs to a troop is called back to its master.
void CTropa::RecogerFamiliares() {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        // Units without a record, or whose recorded counterpart can no longer be found or has no
        // troop, are passed over.
        const TRegistroFamiliar* registro = it.DarElemento()->DarRegistroFamiliar();
        CUnidad* suyo = registro ? BuscarUnidad(registro->id) : nullptr;
        if (suyo && suyo->DarTropa()) {
            suyo->DarTropa()->AccionFamiliarSobreTropa();
        }
    }
}

// Removes the first entry with this definition, then undoes its side effects. The entry goes first
// so that sight and speed are recomputed without it. An ability with no entry changes nothing.
void CTropa::QuitarEfecto(const TDefHabilidad* habilidad) {
    int32_t indice = -1;
    for (int32_t i = 0; i < efectos.DarNumElementos() && indice == -1; i++) {
        indice = efectos[i]->habilidad == habilidad ? i : -1;
    }
    if (indice == -1) {
        return;
    }
    BorrarEntrada(indice);
    const uint32_t f = habilidad->flagsTipo;
    if (EsHabilidad(habilidad, NombreInterno("DISPARO_RAPIDO"))) {
        // A factor of 0 restores the normal tick length.
        PonerCadenciaDisparo(0.0f);
    }
    if (EsHabilidad(habilidad, NombreInterno("FISICO")) ||
        EsHabilidad(habilidad, NombreInterno("FRENESI"))) {
        control.AjustarVelocidadUnidades(true);
    }
    if ((f & FLAG_AGRESIVIDAD) != 0 && cerebro) {
        cerebro->PonerActitudOfensiva(false);
    }
    // If the troop is still fighting when this ability goes, both the attack and the current order
    // are dropped.
    if (EsHabilidad(habilidad, NombreInterno("DISPARO_PARTHO")) && comportamiento &&
        comportamiento->EstaEnCombate()) {
        comportamiento->DejarDeAtacar(true);
        control.AnularOrden();
    }
    if ((habilidad->flagsAutomatica & FLAG_AUTOMATICA_CONSTRUCCION) != 0 && idConstruccion != -1) {
        QuitarImpulsoConstruccion();
    }
    if ((f & FLAG_BLOQUEAR_VISION_TARGET) != 0) {
        ActualizarVision();
    }
    RefrescarSiSeleccionada();
}

// The entry is freed, its activation bits leave both masks and the last entry takes its place.
void CTropa::BorrarEntrada(int32_t indice) {
    const TDefHabilidad* habilidad = efectos[indice]->habilidad;
    habilidadesActivas[0] &= ~habilidad->flagsActivacion;
    habilidadesActivas[1] &= ~habilidad->flagsActivacion2;
    delete efectos[indice];
    // Order is not kept: removing index 1 of 4 moves entry 3 into slot 1 and leaves 3 entries.
    // Loops that delete must look at the same index again. The index is not checked here.
    const int32_t ultimo = efectos.DarNumElementos() - 1;
    efectos[indice] = efectos[ultimo];
    (void)efectos.QuitarEn(ultimo);
}

void CTropa::QuitarImpulsoConstruccion() {
    // The cast gives null when the current action is not construction, or when there is none, and
    // then nothing is done.
    if (auto* construir = dynamic_cast<CAccionConstruir*>(control.DarAccion())) {
        construir->PonerConstruccionRapida(false);
    }
}

void CTropa::QuitarHabilidadPorNombre(const char* nombre) {
    if (const TDefHabilidad* habilidad = HabilidadDe(nombre)) {
        QuitarEfecto(habilidad);
    }
}

void CTropa::QuitarEfectosConFlags(uint32_t mascara) {
    int32_t i = 0;
    while (i < efectos.DarNumElementos()) {
        if ((efectos[i]->habilidad->flagsTipo & mascara) != 0) {
            // Entries before i were already found without these flags, so the first match
            // QuitarEfecto finds is entry i itself. The index stays, as another entry may now be
            // there.
            QuitarEfecto(efectos[i]->habilidad);
        } else {
            i++;
        }
    }
}

void CTropa::QuitarTodosLosEfectos() {
    while (efectos.DarNumElementos() > 0) {
        QuitarEfecto(efectos[0]->habilidad);
    }
    // Also clears activation bits that no entry accounted for.
    habilidadesActivas[0] = habilidadesActivas[1] = 0;
    RefrescarSiSeleccionada();
}

void CTropa::QuitarEfectosAlCombatir() {
    bool quitado = false;
    int32_t i = 0;
    while (i < efectos.DarNumElementos()) {
        if ((efectos[i]->habilidad->flagsTipo & FLAG_ABORTAR_HABILIDAD_AL_COMBATIR) != 0) {
            // Goes straight to BorrarEntrada, so the undo steps of QuitarEfecto do not run; sight
            // is refreshed once after the loop.
            BorrarEntrada(i);
            quitado = true;
        } else {
            i++;
        }
    }
    if (quitado) {
        ActualizarVision();
    }
}

bool CTropa::NingunEfectoNoAbortable() const {
    // Also true when the troop has no effects at all.
    return !TieneEfectoConFlags(FLAG_NO_ABORTABLE);
}

// --- queries ---

bool CTropa::TieneHabilidadActiva(const char* nombre) const {
    const TDefHabilidad* habilidad = HabilidadDe(nombre);
    return habilidad && TieneHabilidadActivaDef(habilidad);
}

bool CTropa::TieneHabilidadActivaDef(const TDefHabilidad* habilidad) const {
    // Answers from the masks, not the list, and one shared bit is enough: bits 0x6 against a mask
    // of 0x4 count as active. TieneEfecto looks for the exact entry instead.
    return (habilidad->flagsActivacion & habilidadesActivas[0]) != 0 ||
           (habilidad->flagsActivacion2 & habilidadesActivas[1]) != 0;
}

bool CTropa::TieneEfecto(const char* nombre) const {
    const TDefHabilidad* habilidad = HabilidadDe(nombre);
    for (int32_t i = 0; habilidad && i < efectos.DarNumElementos(); i++) {
        if (efectos[i]->habilidad == habilidad) {
            return true;
        }
    }
    return false;
}

bool CTropa::TieneEfectoConFlags(uint32_t mascara) const {
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        // One bit of the mask in common is enough; the entry need not have them all.
        if ((efectos[i]->habilidad->flagsTipo & mascara) != 0) {
            return true;
        }
    }
    return false;
}

uint32_t CTropa::DarFlagsArmaEfectos() const {
    uint32_t estado = 0;
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        // Only modifiers contribute weapon state; with none the result is 0.
        if ((efectos[i]->habilidad->flagsTipo & FLAG_MODIFICADOR) != 0) {
            estado |= efectos[i]->habilidad->estadoArma;
        }
    }
    return estado;
}

bool CTropa::TieneVisionBloqueada() const {
    return visionBloqueada || TieneEfectoConFlags(FLAG_BLOQUEAR_VISION_TARGET);
}

// --- small effects ---

void CTropa::HacerGestoHabilidad() {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (unidad->DarVida() > 0 && unidad->DarCuerpo()) {
            unidad->DarCuerpo()->Rezar();
        }
    }
}

void CTropa::IniciarRegresoBosque(const TVector2D* punto) {
    // A return already under way keeps its destination; later calls are ignored while the flag is
    // set.
    if ((flags & FLAG_TROPA_REGRESANDO_BOSQUE) != 0) {
        return;
    }
    flags |= FLAG_TROPA_REGRESANDO_BOSQUE;
    RegresarBosque(punto);
}

void CTropa::RegresarBosque(const TVector2D* punto) {
    // Without a given point the map is asked for a border point; with no map either, the troop's
    // own position remains the destination.
    TVector2D destino = punto ? *punto : DarPosicion2D();
    if (!punto && DarMapa()) {
        (void)DarMapa()->DarPuntoBorde(&destino, DarPosicion2D());
    }
    control.AnularOrden();
    (void)control.IrAPunto(destino);
}

void CTropa::PonerCadenciaDisparo(float factor) {
    const int32_t base = cuerpoDepuracion ? cuerpoDepuracion->DarDuracionTick()
                                          : CCuerpo::DarDuracionTickPorDefecto();
    // The factor scales tick length, so below 1 is faster: a base of 40 with 0.5 gives 20. It is
    // applied to the base, not the current value, so repeated calls do not accumulate.
    const int32_t cadencia =
        factor > 0.0f ? static_cast<int32_t>(static_cast<float>(base) * factor) : base;
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        // Special units are left out unless they are machines.
        const bool tira = !unidad->EsEspecial() || unidad->EsMaquina();
        if (tira && unidad->DarVida() > 0 && unidad->DarCuerpo()) {
            unidad->DarCuerpo()->PonerDuracionTick(cadencia);
        }
    }
    // The projectile already prepared gets the same tick length, keeping it in step with the
    // units.
    if (CProyectil* preparado = comportamiento ? comportamiento->DarProyectilPreparado() : nullptr) {
        preparado->DarCuerpo().PonerDuracionTick(cadencia);
    }
}

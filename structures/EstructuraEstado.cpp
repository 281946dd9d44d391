// The structure's state over the game: the per-tick step, what each player sees of it, damage,
// healing, fire and its removal after destruction.
#include <algorithm>
#include <cmath>

#include "defs/DefVisual.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "troops/Civilizacion.h"
#include "world/IModoJuego.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Debug switches: with both set structures neither take damage nor catch fire.
constexpr uint32_t kDepuracionInvulnerable = DEPURACION_ACTIVA | 0x40;
// See-all and the local player sees all.
constexpr uint32_t kDepuracionVerTodas = DEPURACION_ACTIVA | DEPURACION_VER_TODO;
constexpr uint32_t kDepuracionLocalVeTodas = DEPURACION_ACTIVA | DEPURACION_TERRENO_DESCUBIERTO;
// A fire's level from 300 to 900 as 0 to 1.
constexpr int32_t kFuegoIntensidadMaxima = 900;
// The divisor 600 is the width of the 300 to 900 range, so it has to change together with either
// end.
constexpr float kInversoRangoIntensidad = 1.0f / 600.0f;
// Hit points lost per step for each point of fire above kFuegoDanyinoEstructura, before
// ActualizarFuego drops the fraction and adds 1.
constexpr float kFactorDanyoFuego = 0.15f;
constexpr int32_t kTipoDanyoFuego = 3;
// A hit above this percentage of *VIDA is a big hit.
constexpr int64_t kPorcentajeGolpeGrande = 5;
// Occupants may stay while the carrier keeps more than half its hit points.
constexpr int64_t kPorcentajeOcupantesSeguros = 50;
constexpr uint8_t kVisibilidadCelda = 0x7F;

bool EsJugadorConVista(int jugador) { return jugador >= 0 && jugador < kNumVistasEstructura; }

// Only the upper end is capped: a level of 600 gives 0.5 and 1200 gives 1, but a level under
// kFuegoVisibleEstructura would give a negative result. Callers test that threshold first.
float IntensidadDeFuego(int32_t fuego) {
    return static_cast<float>(std::min(fuego, kFuegoIntensidadMaxima) - kFuegoVisibleEstructura) *
           kInversoRangoIntensidad;
}

// Hit points as a percentage of the maximum; 0 for a maximum of 0 or less, which no definition
// should give but a data file can.
int64_t Porcentaje(int64_t valor, int32_t maximo) { return maximo > 0 ? valor * 100 / maximo : 0; }

}  // namespace

// --- the per-tick step ---

void CEstructura::Actualizar() {
    // Runs first because the animation and sound steps below read the local-view bit it sets. Fire
    // damage dealt later in this step therefore reaches the players' records on the next one.
    ActualizarVisibilidad();
    enum { EN_PIE, DESTRUIDA, SOLO_SONIDO } paso;
    if (animando) {
        // At zero hit points a running animation holds back ruins and removal. They follow in the
        // step where AvanzarAnimacion reports the end.
        paso = vida > 0 ? EN_PIE : SOLO_SONIDO;
        if (AvanzarAnimacion()) {
            paso = vida > 0 ? EN_PIE : DESTRUIDA;
        }
    } else if (vida > 0) {
        paso = EN_PIE;
    } else {
        // Retirar sets this flag, so a destroyed structure that still gets stepped is not removed
        // twice.
        paso = (estado & kEstadoEstructuraRetirada) != 0 ? SOLO_SONIDO : DESTRUIDA;
    }
    if (paso == DESTRUIDA) {
        if (!EsAndamio() && definicion && (definicion->flags & FLAG_DEJA_RUINAS) != 0) {
            MostrarRuinas();
        }
        Retirar();
    } else if (paso == EN_PIE) {
        ActualizarFuego();
        // Withdraws the order to leave that SumarFuego gave. The percentage is a whole number, so
        // 509 of 1000 counts as 50 and keeps the order, while 510 counts as 51 and clears it.
        if (ocupacion && (ocupacion->DarFlags() & kOcupacionDebeSalir) != 0 &&
            Porcentaje(vida, DarVidaMaxima()) > kPorcentajeOcupantesSeguros) {
            ocupacion->PonerFlags(ocupacion->DarFlags() & ~kOcupacionDebeSalir);
        }
    }
    ActualizarSonido();
}

// Returns true only in the step where the clock reaches the end, which Actualizar uses to start
// the removal of a destroyed structure.
bool CEstructura::AvanzarAnimacion() {
    if (VistaPorLocal() && relojMostrado < relojAnimacion) {
        if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico()) {
            grafico->AvanzarAnimacion(relojAnimacion - relojMostrado);
        }
    }
    // Set even when the local player does not see the structure, so animation time that passed
    // unseen is skipped by the graphic and not caught up later.
    relojMostrado = relojAnimacion;
    const int32_t antes = relojAnimacion;
    // The last step is cut to what remains, and the model below receives that shortened
    // difference, so neither clock nor model runs past the duration.
    relojAnimacion = std::min(std::max(relojAnimacion + kPasoAnimacionEstructura, 0),
                              duracionAnimacion);
    modelo.ActualizarAnimacion(static_cast<uint32_t>(relojAnimacion - antes));
    if (relojAnimacion < duracionAnimacion) {
        return false;
    }
    animando = 0;
    AnimacionTerminada();
    ActualizarModelo(false);
    return true;
}

void CEstructura::ActualizarSonido() {
    if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(DarEmisor())) {
        if (fuego >= kFuegoVisibleEstructura && VistaPorLocal() &&
            (estado & kEstadoEstructuraRetirada) == 0) {
            emisor->Intensidad(IntensidadDeFuego(fuego));
        } else {
            emisor->ApagarIntensidad();
        }
    }
    // Counts every step, including those of a destroyed structure that only updates its sound.
    ticks++;
    if (DarEmisor()) {
        DarEmisor()->Actualizar();
    }
}

// --- what the players see ---

bool CEstructura::CivilizacionVe(const CCivilizacion* civilizacion, bool verTodo) const {
    if (verTodo || civilizacion->EsNeutral()) {
        return true;
    }
    const CMapaVisibilidad* mapa = civilizacion->DarMapaVisibilidad();
    if (!mapa) {
        return false;
    }
    // One visible border cell is enough. A border cell outside the map counts as visible, so a
    // structure reaching over the edge is seen by each civilization that has a visibility map.
    for (int i = 0; i < casillasBorde.DarNumElementos(); i++) {
        const TCasillaEstructura& c = casillasBorde[i];
        if (c.x < 0 || c.z < 0 || c.x >= mapa->DarAncho() || c.z >= mapa->DarAlto() ||
            (mapa->DarCelda(c.x, c.z) & kVisibilidadCelda) != 0) {
            return true;
        }
    }
    return false;
}

void CEstructura::ActualizarVisibilidad() {
    // Stays true only if the structure is destroyed and no player who cannot see it now still
    // remembers it with hit points. Players who do see it get the zero recorded in this same pass.
    bool todoPerdido = vida <= 0;
    uint16_t mascara = 0;
    CMundo* mundo = DarMundo();
    const uint32_t depuracion = mundo ? mundo->DarPalabraDepuracion() : 0;
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    const int numero = mundo ? mundo->DarCivilizaciones().DarNumElementos() : 0;
    for (int i = 0; i < numero; i++) {
        const CCivilizacion* civilizacion = mundo->DarCivilizaciones()[i];
        const int jugador = civilizacion->DarJugador();
        const bool esLocal = civilizacion == local;
        TVistaEstructura* vista = EsJugadorConVista(jugador) ? &vistas[jugador] : nullptr;
        if (!CivilizacionVe(civilizacion, (depuracion & kDepuracionVerTodas) ==
                                              kDepuracionVerTodas)) {
            if (vista) {
                // Only the visible-now bit goes. Hit points, fire and owner stay as last seen,
                // which is what the player keeps being shown.
                vista->flags &= ~kEstructuraVisibleAhora;
                todoPerdido = todoPerdido && vista->vida == 0;
            }
            if (esLocal) {
                presentacion &= ~kPresentacionVistaLocal;
            }
            continue;
        }
        // The mask has 16 bits, one per player number: player 3 sets the value 8, and numbers
        // outside 0 to 15 are left out.
        if (jugador >= 0 && jugador < 16) {
            mascara = static_cast<uint16_t>(mascara | (1u << jugador));
        }
        // Has to be read before the flags are set below, or the moment the structure comes into
        // view could not be told from its staying in view.
        const bool yaVista = vista && (vista->flags & kEstructuraVisibleAhora) != 0;
        if (vista) {
            ActualizarVistaJugador(jugador);
            vista->flags |= kEstructuraVista | kEstructuraVisibleAhora;
        }
        if (esLocal && (!yaVista || !VistaPorLocal())) {
            presentacion |= kPresentacionVistaLocal;
            RefrescarAspecto();
        }
    }
    PonerMascaraVisibilidad(mascara);
    // A structure that leaves ruins is not forgotten until it is also marked hidden. DebeRetirarse
    // later reads the flag set here.
    if (todoPerdido && (!definicion || (definicion->flags & FLAG_DEJA_RUINAS) == 0 ||
                        (estado & kEstadoEstructuraOculta) != 0)) {
        estado |= kEstadoEstructuraOlvidada;
    }
    // Has to follow the loop, which clears the local-view bit whenever the local civilization does
    // not see the structure.
    if (!VistaPorLocal() && (depuracion & kDepuracionLocalVeTodas) == kDepuracionLocalVeTodas) {
        presentacion |= kPresentacionVistaLocal;
        RefrescarAspecto();
    }
    if (VistaPorLocal() && (estado & kEstadoEstructuraOculta) == 0) {
        if (!mostrado) {
            RefrescarGrafico(EsAndamio() && vida <= 0);
        }
        if (vida <= 0 && OlvidarAlMorir()) {
            Olvidar();
        }
    }
}

void CEstructura::RefrescarVistaLocal() {
    const CMundo* mundo = DarMundo();
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    // Before the game names its local player there is nobody to follow.
    if (!local) {
        return;
    }
    // Uses the flags stored by the last visibility step and does not test the map again, so it can
    // be no more recent than that step.
    const bool ve = (DarEstadoVista(local->DarJugador()) & kEstructuraVisibleAhora) != 0 ||
                    (mundo->DarPalabraDepuracion() & kDepuracionLocalVeTodas) ==
                        kDepuracionLocalVeTodas;
    if (!ve) {
        presentacion &= ~kPresentacionVistaLocal;
    } else if (!VistaPorLocal()) {
        presentacion |= kPresentacionVistaLocal;
        RefrescarAspecto();
    }
}

void CEstructura::ActualizarVistaJugador(int jugador) {
    if (!EsJugadorConVista(jugador)) {
        return;
    }
    const CCivilizacion* duenyo = DarCivilizacion();
    vistas[jugador].vida = vida;
    vistas[jugador].fuego = fuego;
    // An owner of -1 means nobody, and DarCivilizacionVista turns it back into null.
    vistas[jugador].idDuenyo = duenyo ? duenyo->DarIndice() : -1;
}

void CEstructura::HacerConocidaPorTodos() {
    for (TVistaEstructura& vista : vistas) {
        // Marks the structure as seen once but not as visible now, and leaves the remembered hit
        // points, fire and owner alone.
        vista.flags |= kEstructuraVista;
    }
}

const TVistaEstructura* CEstructura::DarVista(int jugador) const {
    return EsJugadorConVista(jugador) ? &vistas[jugador] : nullptr;
}

TVistaEstructura* CEstructura::DarVistaPropia(int jugador) {
    return EsJugadorConVista(jugador) ? &vistas[jugador] : nullptr;
}

uint32_t CEstructura::DarEstadoVista(int jugador) const {
    return EsJugadorConVista(jugador) ? vistas[jugador].flags : 0;
}

void CEstructura::PonerVista(int jugador, uint32_t flags, int32_t vidaRecordada) {
    if (EsJugadorConVista(jugador)) {
        // Replaces the whole flag word, while the remembered fire and owner keep their values.
        vistas[jugador].flags = flags;
        vistas[jugador].vida = vidaRecordada;
    }
}

int32_t CEstructura::DarVidaVista(int jugador) const {
    const TVistaEstructura* vista = DarVista(jugador);
    // Live value for a player who sees the structure or has no record, else the remembered one. If
    // it was last seen at 800 and fell to 300 out of sight, the player still gets 800.
    return !vista || (vista->flags & kEstructuraVisibleAhora) != 0 ? vida : vista->vida;
}

int32_t CEstructura::DarFuegoVisto(int jugador) const {
    const TVistaEstructura* vista = DarVista(jugador);
    return !vista || (vista->flags & kEstructuraVisibleAhora) != 0 ? fuego : vista->fuego;
}

float CEstructura::DarFraccionVidaVista(int jugador) const {
    const int32_t maximo = DarVidaMaxima();
    // The remembered hit points are divided by the current maximum, since no maximum is kept in
    // the record.
    return maximo > 0 ? static_cast<float>(DarVidaVista(jugador)) / static_cast<float>(maximo)
                      : 0.0f;
}

CCivilizacion* CEstructura::DarCivilizacionVista(int jugador) const {
    const TVistaEstructura* vista = DarVista(jugador);
    if (!vista) {
        return DarCivilizacion();
    }
    // Reads the record even while the player sees the structure, so a change of owner shows after
    // the next visibility step.
    return DarMundo() && vista->idDuenyo != -1 ? DarMundo()->BuscarCivilizacion(vista->idDuenyo)
                                               : nullptr;
}

bool CEstructura::EstaEnPiePara(int jugador) const {
    const TVistaEstructura* vista = DarVista(jugador);
    // Also answers from the record for a player who is watching, so after a fatal hit it stays
    // true until the next visibility step.
    return (vista ? vista->vida : vida) > 0;
}

// --- damage and healing ---

bool CEstructura::RecibirDanyo(int32_t danyo, int32_t, const TVector2D&) {
    const uint32_t depuracion = DarMundo() ? DarMundo()->DarPalabraDepuracion() : 0;
    // A bridge that cannot be built takes no damage at all.
    const bool puenteFijo = definicion && definicion->tipo == NombreInterno("PUENTE") &&
                            (definicion->flags & FLAG_CONSTRUIBLE_ESTRUCTURA) == 0;
    if (vida <= 0 || (depuracion & kDepuracionInvulnerable) == kDepuracionInvulnerable ||
        puenteFijo) {
        // The result says whether the structure is destroyed, not whether this hit did it, so
        // hitting one already at zero returns true.
        return vida <= 0;
    }
    vida = std::max(vida - danyo, 0);
    const bool golpeGrande = Porcentaje(danyo, DarVidaMaxima()) > kPorcentajeGolpeGrande;
    // Has to come after the hit points drop, because it chooses by what is left, and before the
    // tests of animando below, because it may start an animation.
    ElegirGeometriaDanyo(golpeGrande);
    if (vida == 0) {
        ApagarEfectoFuego();
        if (!EsAndamio() && animando) {
            // Marks the structure as removed while its last animation still plays, which silences
            // the fire sound at once. Actualizar does not test this flag during an animation, so
            // Retirar still runs at the end.
            estado |= kEstadoEstructuraRetirada;
        }
        if (ocupacion) {
            ocupacion->MatarOcupantes();
        }
    }
    // During an animation the model is left alone, and AvanzarAnimacion refreshes it when the
    // animation ends.
    if (!animando) {
        ActualizarModelo(true);
    }
    if (VistaPorLocal() && golpeGrande) {
        CrearEfectoImpacto();
        if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(DarEmisor())) {
            emisor->RecibirGolpe();
        }
    }
    // Each troop inside needs a tenth of the maximum hit points. With a maximum of 1000 and three
    // troops, all are sent out once fewer than 300 remain.
    if (ocupacion && static_cast<int64_t>(vida) < static_cast<int64_t>(ocupacion->DarNumeroTropas()) *
                                                      (DarVidaMaxima() / 10)) {
        ocupacion->SacarTodas(0);
    }
    return vida <= 0;
}

void CEstructura::ElegirGeometriaDanyo(bool golpeGrande) {
    // A standing structure finishes the animation it is playing before another hit can change its
    // geometry, but destruction may interrupt it.
    if (EsAndamio() || (animando && vida > 0) || !defVisual) {
        return;
    }
    const bool hayDestruir = defVisual->destruido.objeto[0] != '\0';
    const char* nuevaGeometria = nullptr;
    const char* nuevaAnimacion = nullptr;
    const int impactos = defVisual->impactos.DarNumElementos();
    if (vida == 0) {
        if (hayDestruir) {
            nuevaGeometria = defVisual->destruido.geometria;
            nuevaAnimacion = "DESTRUIR";
        }
    } else if (golpeGrande && impactos > 0) {
        const int32_t maximo = definicion ? definicion->vida : 0;
        const int64_t etapas = defVisual->destruccion.DarNumElementos() + 1;
        // Picks the impact geometry by the share of hit points lost. With three destruction
        // stages, a maximum of 1000 and 400 left, 4 * 600 / 1000 gives index 2. The clamp covers a
        // shorter impact list and hit points above the definition's.
        const int64_t indice = maximo > 0 ? etapas * (maximo - vida) / maximo : 0;
        nuevaGeometria =
            defVisual->impactos[static_cast<int>(std::clamp<int64_t>(indice, 0, impactos - 1))]
                ->geometria;
        nuevaAnimacion = hayDestruir ? "GOLPE" : nullptr;
    }
    if (nuevaGeometria) {
        PonerGeometria(nuevaGeometria);
        IniciarAnimacion(nuevaAnimacion, false);
        animando = 1;
    }
}

void CEstructura::Curar(int32_t cantidad) {
    ActualizarModelo(false);
    vida = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(vida) + cantidad, DarVidaMaxima()));
}

// --- fire ---

void CEstructura::SumarFuego(int32_t cantidad) {
    const uint32_t depuracion = DarMundo() ? DarMundo()->DarPalabraDepuracion() : 0;
    if ((depuracion & kDepuracionInvulnerable) == kDepuracionInvulnerable || !PuedeArder()) {
        return;
    }
    // Added in 64 bits so that a large amount cannot overflow before the clamp.
    fuego = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(fuego) + cantidad, 0, kFuegoTopeEstructura));
    if (fuego >= kFuegoVisibleEstructura) {
        PonerIntensidadFuego(IntensidadDeFuego(fuego));
    }
    // A strong fire in a structure below half its hit points drives the occupants out. The flag
    // stays until Actualizar finds more than half again.
    if (fuego >= kFuegoAutoalimentadoEstructura && ocupacion &&
        Porcentaje(vida, DarVidaMaxima()) < kPorcentajeOcupantesSeguros) {
        ocupacion->PonerFlags(ocupacion->DarFlags() | kOcupacionDebeSalir);
        ocupacion->SacarTodas(0);
    }
}

void CEstructura::ActualizarFuego() {
    // Above this level the fire grows by one each step, up to the limit in SumarFuego, until
    // ApagarFuego brings it down.
    if (fuego > kFuegoAutoalimentadoEstructura) {
        SumarFuego(1);
    }
    if (fuego > kFuegoDanyinoEstructura) {
        // The fraction is dropped and 1 added, so a harmful fire costs at least one hit point per
        // step: 10 points above the threshold give 1.5, then 1, then 2.
        const auto danyo =
            static_cast<int32_t>(static_cast<float>(fuego - kFuegoDanyinoEstructura) * kFactorDanyoFuego) +
            1;
        (void)RecibirDanyo(danyo, kTipoDanyoFuego, DarPosicion2D());
    }
}

void CEstructura::ApagarFuego(int32_t cantidad) {
    // Dropping to the threshold first stops the growth with any amount of extinguishing, because
    // ActualizarFuego feeds only a fire strictly above it.
    fuego = std::min(fuego, kFuegoAutoalimentadoEstructura);
    fuego = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(fuego) - cantidad, 0));
    if (fuego == 0) {
        ApagarEfectoFuego();
    }
}

// --- removal ---

void CEstructura::Retirar() {
    // A structure that stays after destruction keeps its map cells, obstacle and fire level, and
    // only gets the removed flag.
    if (!PermaneceAlDestruir()) {
        AnyadirARetiradas();
        if (VistaPorLocal()) {
            Olvidar();
            if (EsAndamio()) {
                RefrescarGrafico(true);
            }
        }
        DesmarcarDeMapa();
        if (idObstaculo != -1) {
            QuitarObstaculo();
        }
        fuego = 0;
        ApagarEfectoFuego();
    }
    estado |= kEstadoEstructuraRetirada;
}

void CEstructura::AnyadirARetiradas() {
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return;
    }
    CVectorDinamico<int32_t>& ids = mundo->DarIdsEstructuras();
    // Keeps each handle in the list at most once, even if the structure was entered earlier.
    for (int i = 0; i < ids.DarNumElementos(); i++) {
        if (ids[i] == DarHandle()) {
            return;
        }
    }
    // Out of memory the structure stays where it is and is stepped through the map alone.
    (void)ids.Insertar(DarHandle(), -1);
}

bool CEstructura::DebeRetirarse() const {
    // A forgotten structure still waits for its animation to end.
    return !animando && (estado & kEstadoEstructuraOlvidada) != 0;
}

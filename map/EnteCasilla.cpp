/*
 * Runs one burning grass cell: its logic step, its flame on screen and its saved form. Actualizar
 * refreshes what the players know, then lets the fire grow and do damage, then spreads it, so the
 * views record the cell as it was before this step's burning. Drawing runs apart from that through
 * ActualizarInterpolado, which depends on the local-view flag the logic step leaves behind. The
 * flame point is handed to the effect manager by address, so End takes it out before Init or a
 * load resets it.
 */
#include "map/EnteCasilla.h"

#include <algorithm>

#include "base/Archivo.h"
#include "base/Lista.h"
#include "defs/DefUnidad.h"
#include "map/IAvisoCasillaArdiendo.h"
#include "map/MapaLogico.h"
#include "map/ZonaPradera.h"
#include "orders/Aleatorio.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IModoJuego.h"
#include "world/IPraderaVisual.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

constexpr float kFactorDanyoPradera = 0.05f;
constexpr float kFactorDanyoUnidades = 0.5f;
constexpr float kFactorPropagacion = 0.8f;
constexpr float kRadioEfecto = 1.0f;

// Takes 64 bits so that the sum of two 32-bit values cannot overflow before it is clamped: 1400 +
// 200 gives 1500, and 100 - 300 gives 0.
int32_t LimitarFuego(int64_t valor) {
    return static_cast<int32_t>(std::clamp<int64_t>(valor, 0, kFuegoMaximo));
}

}  // namespace

CEnteCasilla::~CEnteCasilla() {
    End();
}

int CEnteCasilla::Init(CMundo* nuevoMundo, CZonaPradera* nuevaZona, int x, int z,
                       int32_t nuevaVida) {
    // The old flame point must leave the old area's effect before zona and punto are overwritten
    // below.
    End();
    // The status is only passed on at the end; the cell is set up whatever it says. This call
    // comes before ColocarEnCasilla, which asks for the map.
    int resultado = CEnte::Init(nuevoMundo);
    PonerTipo(TIPO_CASILLA_PRADERA);
    zona = nuevaZona;
    casilla[0] = x;
    casilla[1] = z;
    vida = nuevaVida;
    vidaInicial = nuevaVida;
    fuego = 0;
    flagsEstado = 0;
    flagsPresentacion = 0;
    hayRetardos = false;
    ColocarEnCasilla();
    fueraDeVista = false;
    for (TVistaCasilla& vista : vistas) {
        // Each view starts with the full hit points, so a player who never sees the cell burn goes
        // on believing in intact grass.
        vista = TVistaCasilla{0, vida, fuego};
    }
    return resultado;
}

void CEnteCasilla::ColocarEnCasilla() {
    // Half a cell is added to reach the centre: cell (3, 7) stands at (3.5, 7.5). Without a map
    // the height is 0.
    TVector2D centro = CrearVector2D(static_cast<float>(casilla[0]) + 0.5f,
                                     static_cast<float>(casilla[1]) + 0.5f);
    float altura = DarMapa() ? DarMapa()->DarAlturaSuelo(centro) : 0.0f;
    PonerPosicion3D(CrearVector3(centro.x, altura, centro.z));
    // Clears activo as well, so the point must already be out of the effect when this runs.
    punto = TPuntoEfecto{};
    punto.posicion = DarPosicion3D();
}

void CEnteCasilla::End() {
    // The point is withdrawn before the base is released, and only for an initialized entity, so a
    // second End leaves the effect alone.
    if (EstaInicializado()) {
        RetirarPunto();
    }
    hayRetardos = false;
    CEnte::End();
}

void CEnteCasilla::RetirarPunto() {
    if (punto.activo == 0) {
        return;
    }
    // Without an area or an effect there is nothing to take the point out of; it is then just
    // marked inactive.
    int32_t efecto = zona ? zona->DarEfecto() : 0;
    if (efecto != 0) {
        zona->DarGestorEfectos()->QuitarPuntoEfecto(efecto, &punto);
    }
    punto.activo = 0;
}

void CEnteCasilla::Actualizar() {
    ActualizarConocimiento();
    Arder();
    // Tested after Arder, so a cell whose last grass burned in this very step no longer spreads
    // fire.
    if ((flagsEstado & FLAG_CASILLA_ENCENDIDA) != 0 && vida > 0) {
        PropagarFuego();
    }
}

// --- views ---

bool CEnteCasilla::VeCasilla(const CCivilizacion* civilizacion, uint32_t depuracion) const {
    // The debug switches and the neutral civilization see everything, so the visibility map is not
    // consulted for them.
    if (FlagDepuracion(depuracion, DEPURACION_TERRENO_DESCUBIERTO) || civilizacion->EsNeutral() ||
        FlagDepuracion(depuracion, DEPURACION_VER_TODO)) {
        return true;
    }
    // A cell outside the civilization's map (or a civilization without one) is not hidden.
    const CMapaVisibilidad* mapa = civilizacion->DarMapaVisibilidad();
    if (!mapa || !mapa->EsValida() || casilla[0] < 0 || casilla[1] < 0 ||
        casilla[0] >= mapa->DarAncho() || casilla[1] >= mapa->DarAlto()) {
        return true;
    }
    return (mapa->DarCelda(casilla[0], casilla[1]) & kCuentaCelda) != 0;
}

void CEnteCasilla::ActualizarVista(int i) {
    vistas[i].vida = vida;
    vistas[i].fuego = fuego;
}

void CEnteCasilla::ActualizarConocimiento() {
    uint16_t mascara = 0;
    // Starts true only for burned-out grass, then stays true only while each player's view checked
    // in the loop also holds 0 hit points. With no world there is no view to wait for.
    bool ido = vida <= 0;
    CMundo* mundo = DarMundo();
    if (mundo) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
        const uint32_t depuracion = mundo->DarPalabraDepuracion();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            const CCivilizacion* civilizacion = civilizaciones[i];
            const int b = civilizacion->DarJugador();
            // A player index no view belongs to has nothing to see or forget.
            if (b < 0 || b >= kNumVistasCasilla) {
                continue;
            }
            // Zero for a civilization that is not the local one, which makes both the set and the
            // clear of flagsPresentacion below leave the flag as it is.
            const uint16_t local = civilizacion->EsLocal() ? FLAG_CASILLA_VISTA_LOCAL : 0;
            if (VeCasilla(civilizacion, depuracion)) {
                // Bit b stands for player index b, so player 3 adds 0x8 to the mask.
                mascara = static_cast<uint16_t>(mascara | (1u << b));
                if (i < kNumVistasCasilla) {
                    ActualizarVista(i);
                }
                vistas[b].flags |= FLAG_VISTA_VISTA;
                flagsPresentacion |= local;
            } else {
                vistas[b].flags &= static_cast<uint16_t>(~FLAG_VISTA_VISTA);
                flagsPresentacion &= static_cast<uint16_t>(~local);
            }
            ido = ido && vistas[b].vida == 0;
        }
    }
    PonerMascaraVisibilidad(mascara);
    // Grass that goes in Arder is flagged in the next step at the earliest, since this runs before
    // the burning.
    if (ido) {
        flagsEstado |= FLAG_CASILLA_QUITAR;
    }
    IPraderaVisual* visual = zona ? zona->DarPraderaVisual() : nullptr;
    // The burnt share is updated only while the local player sees the cell, so the ground does not
    // give away an unseen fire. With 200 initial hit points and 50 left it is 0.75; the test on
    // vidaInicial prevents a division by zero.
    if (visual && (flagsPresentacion & FLAG_CASILLA_VISTA_LOCAL) != 0 && vidaInicial > 0) {
        visual->PonerQuemado(casilla[0], casilla[1],
                             static_cast<float>(vidaInicial - vida) /
                                 static_cast<float>(vidaInicial));
    }
}

int32_t CEnteCasilla::DarVidaVista(int vista) const {
    // An index outside the views, not just -1, gives the real hit points.
    return vista >= 0 && vista < kNumVistasCasilla ? vistas[vista].vida : vida;
}

// --- fire ---

void CEnteCasilla::Arder() {
    // Fire below 850 does not grow by itself and needs AnyadirFuego to get there; from then on it
    // gains 1 per step up to 1500.
    if (fuego >= kFuegoArdiendo) {
        fuego = std::min(fuego + 1, kFuegoMaximo);
    }
    if (fuego >= kFuegoDanyaPradera) {
        // A twentieth of the fire per step: 65 hit points at 1300, 75 at 1500.
        Danyar(static_cast<int32_t>(static_cast<float>(fuego) * kFactorDanyoPradera), kDanyoFuego);
    }
    // Checked after the grass damage, so a cell that has just burned out no longer hurts the units
    // in it.
    if (fuego >= kFuegoArdiendo && vida > 0) {
        QuemarUnidades();
    }
}

void CEnteCasilla::QuemarUnidades() {
    // Half the fire per step: 425 at 850, 750 at 1500.
    const int32_t danyo = static_cast<int32_t>(static_cast<float>(fuego) * kFactorDanyoUnidades);
    if (danyo == 0 || !DarMapa()) {
        return;
    }
    CListaEntes unidades;
    DarMapa()->BuscarUnidadesBajoCasilla(TCasilla{casilla[0], casilla[1]}, &unidades);
    // Troops already told in this step: every soldier hit takes damage, but his troop gets a
    // single warning however many of its soldiers stand here.
    CLista<CTropa*> avisadas;
    IAvisoCasillaArdiendo* aviso = zona ? zona->DarAvisoFuego() : nullptr;
    for (CIteradorLista<CEnte*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        auto* unidad = static_cast<CUnidad*>(it.DarElemento());
        const TDefUnidad* definicion = unidad->DarDefUnidad();
        const bool voladora = definicion && (definicion->flags & FLAG_VOLADORA) != 0;
        CTropa* tropa = unidad->DarTropa();
        // Dead units, flying units and units without a troop are neither hurt nor cause a warning.
        if (unidad->DarVida() == 0 || voladora || !tropa) {
            continue;
        }
        unidad->RecibirDanyo(danyo);
        if (!avisadas.Buscar(tropa)) {
            avisadas.Anyadir(tropa);
            if (aviso) {
                aviso->AvisarCasillaArdiendo(tropa, this);
            }
        }
    }
}

bool CEnteCasilla::Danyar(int32_t cantidad, int /*tipo*/) {
    // Grass already at 0 is left alone, so the terrain is changed once, on the step from some hit
    // points to none.
    if (vida != 0) {
        vida = static_cast<int32_t>(std::max<int64_t>(int64_t{vida} - cantidad, 0));
        if (vida == 0 && zona) {
            zona->PonerTerrenoCasilla(casilla[0], casilla[1], NORMAL);
        }
    }
    return vida == 0;
}

void CEnteCasilla::AnyadirFuego(int32_t cantidad) {
    fuego = LimitarFuego(int64_t{fuego} + cantidad);
}

void CEnteCasilla::PropagarFuego() {
    // The delays are drawn once, in the first step that finds an ignited cell at 850 or more, and
    // that step spreads nothing. They then stay for good, so spreading goes on even if the fire
    // later drops below 850.
    if (!hayRetardos) {
        if (fuego >= kFuegoArdiendo) {
            for (int32_t& retardo : retardos) {
                retardo = AleatorioEntero(kRetardoPropagacionMaximo);
            }
            hayRetardos = true;
        }
        return;
    }
    // Four fifths of the fire: a fire of 1000 passes on 800.
    const int32_t cantidad = static_cast<int32_t>(static_cast<float>(fuego) * kFactorPropagacion);
    int k = 0;
    for (int dz = -1; dz <= 1; dz++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dz == 0 && dx == 0) {
                continue;
            }
            // A delay of 3 is counted down over three steps; from the fourth on, the neighbour is
            // given fire in each step.
            if (retardos[k] > 0) {
                retardos[k]--;
            } else if (zona) {
                zona->PropagarFuego(casilla[0], casilla[1], dz, dx, cantidad);
            }
            // Counts neighbours only, as the centre is skipped before reaching here; k thus runs
            // from 0 to 7, matching retardos.
            k++;
        }
    }
}

// --- display ---

void CEnteCasilla::DarExtension(TExtensionEnte* extension) const {
    *extension = TExtensionEnte{};
    if (const TDanyo* d = zona ? zona->DarDefensa() : nullptr) {
        *extension = TExtensionEnte{{d->melee, d->proyectil, d->incendio, d->golpe, d->edificio}};
    }
}

void CEnteCasilla::ActualizarInterpolado(float, float) {
    ActualizarEfecto();
}

void CEnteCasilla::ActualizarEfecto() {
    // While the local player does not see the cell, the flame point stays as it last was, neither
    // added, updated nor removed.
    if ((flagsPresentacion & FLAG_CASILLA_VISTA_LOCAL) == 0 || !zona) {
        return;
    }
    const int32_t efecto = zona->DarEfecto();
    if (efecto == 0) {
        return;
    }
    IGestorEfectos* efectos = zona->DarGestorEfectos();
    const bool arde = fuego >= kFuegoArdiendo && vida > 0;
    if (arde && efectos->TestEsfera(DarPosicion3D(), kRadioEfecto) != kEsferaFuera) {
        // Runs from about 0.57 at 850 to 1 at 1500, and is set before the point is added so that
        // it enters with the right strength.
        punto.intensidad =
            std::clamp(static_cast<float>(fuego) / static_cast<float>(kFuegoMaximo), 0.0f, 1.0f);
        if (punto.activo == 0) {
            efectos->AnyadirPuntoEfecto(efecto, &punto);
        }
        fueraDeVista = false;
        return;
    }
    // Marks a flame that burns but lies outside the view; a fire that has gone out leaves the mark
    // unchanged.
    if (arde) {
        fueraDeVista = true;
    }
    RetirarPunto();
}

// --- saved game ---

int CEnteCasilla::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        // Releases the previous state while zona still names the area whose effect may hold the
        // point.
        End();
    }
    // The archive works on int, so the 16-bit flags travel in copies that are written back only
    // after a complete load.
    int estado = flagsEstado;
    int presentacion = flagsPresentacion;
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEnte::Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarEntero(&casilla[0]) != 0 ||
                    archivo->SerializarEntero(&casilla[1]) != 0;
    }
    if (resultado == 0) {
        resultado = SerializarVistas(archivo);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarEntero(&vida) != 0 ||
                    archivo->SerializarEntero(&fuego) != 0 ||
                    archivo->SerializarWord(&estado) != 0 || archivo->SerializarMarca() != 0 ||
                    archivo->SerializarWord(&presentacion) != 0 ||
                    archivo->SerializarMarca() != 0 ||
                    archivo->SerializarEntero(&vidaInicial) != 0;
    }
    // Fire beyond its range is no state the steps can reach or work with.
    if (resultado == 0 && (fuego < 0 || fuego > kFuegoMaximo)) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarRetardos(archivo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (!cargando) {
        return resultado;
    }
    if (resultado != 0) {
        // A half-read cell is not kept as a live entity.
        End();
        return resultado;
    }
    flagsEstado = static_cast<uint16_t>(estado);
    flagsPresentacion = static_cast<uint16_t>(presentacion);
    zona = contexto->DarZonaPradera();
    // The flame point is not saved; it starts inactive at the loaded position, and
    // ActualizarEfecto adds it again if the cell burns in view.
    punto = TPuntoEfecto{};
    punto.posicion = DarPosicion3D();
    fueraDeVista = false;
    return 0;
}

// The count, then each view as its own block. The entity holds exactly its views: another count
// is a damaged block.
int CEnteCasilla::SerializarVistas(CArchivo* archivo) {
    int cuenta = kNumVistasCasilla;
    if (archivo->SerializarEntero(&cuenta) != 0 || cuenta != kNumVistasCasilla) {
        return 1;
    }
    for (TVistaCasilla& vista : vistas) {
        int flags = vista.flags;
        int resultado = SaltarBloqueArchivo(archivo);
        if (resultado == 0) {
            resultado = archivo->SerializarWord(&flags) != 0 ||
                        archivo->SerializarEntero(&vista.vida) != 0 ||
                        archivo->SerializarEntero(&vista.fuego) != 0;
        }
        if (resultado == 0) {
            resultado = SaltarBloqueArchivo(archivo);
        }
        if (resultado != 0) {
            return resultado;
        }
        vista.flags = static_cast<uint16_t>(flags);
    }
    return 0;
}

// A presence byte, then the count and the delays. As with the views, only the entity's own count
// loads.
int CEnteCasilla::SerializarRetardos(CArchivo* archivo) {
    if (archivo->SerializarBool(&hayRetardos) != 0) {
        return 1;
    }
    if (!hayRetardos) {
        return 0;
    }
    int cuenta = kNumRetardosPropagacion;
    if (archivo->SerializarEntero(&cuenta) != 0 || cuenta != kNumRetardosPropagacion) {
        // Keeps DarRetardos from offering delays that were not read.
        hayRetardos = false;
        return 1;
    }
    for (int32_t& retardo : retardos) {
        if (archivo->SerializarEntero(&retardo) != 0) {
            return 1;
        }
    }
    return 0;
}

/*
 * Runs a troop's decisions tick by tick and keeps what they need in between. ActualizarTropa goes
 * through its steps in a fixed order, with countdowns and tick stamps spacing some of them out.
 * Reports from outside change the kept state: a point reached or dropped shortens the lists, a
 * lost target is remembered and tried again later. An attack travels from the attacker's brain to
 * the victim's, which passes it to allies nearby. Init prepares the point lists before use, and
 * Serializar reads and writes the state through the same sequence of calls.
 */
#include "troops/CerebroTropa.h"

#include <cmath>
#include <initializer_list>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/Direccion.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Ruta.h"
#include "troops/CerebroTropaComun.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using namespace cerebro_tropa;

constexpr int32_t kCadaPersecucion = 10;
constexpr int32_t kCadaFlanco = 15;
constexpr uint32_t kCadaEvitar = 10;
constexpr uint32_t kCadaAviso = 15;
// Allies within this of an attacked troop answer its attacker.
constexpr float kRadioBusquedaAlarma = 10.0f;
// The distance that decides, squared: an ally 5.0 away (25.0) answers, while one 6.0 away (36.0)
// is found by the wider search but left out.
constexpr float kRadio2Alarma = 25.0f;
constexpr int32_t kEsperaTrasDestino = 10;

// Does nothing once an error is set, so callers can chain calls without testing each one, and the
// first error is the one that reaches the end.
void Pasar32(CArchivo* archivo, void* valor, int* resultado) {
    if (*resultado == 0) {
        *resultado = archivo->SerializarEntero32(valor);
    }
}

void PasarPunto(CArchivo* archivo, TVector2D* punto, int* resultado) {
    SerializarFinitosSiOk(archivo, resultado, {&punto->x, &punto->z});
}

}  // namespace

// The old points are freed before the fields are reset and the lists set up again. The troop is
// stored last, so a failed start returns without taking the new one.
int CCerebroTropa::Init(CTropa* nuevaTropa) {
    End();
    Reiniciar();
    const int resultado = CCerebro::Init();
    if (resultado != 0) {
        End();
        return resultado;
    }
    if (puntosPatrulla.Init(0, kPasoVectorDinamico) != 0 ||
        destinos.Init(0, kPasoVectorDinamico) != 0) {
        End();
        return 1;
    }
    tropa = nuevaTropa;
    return 0;
}

void CCerebroTropa::End() {
    LiberarPuntos(&puntosPatrulla);
    LiberarPuntos(&destinos);
    CCerebro::End();
}

// Frees nothing: End has to clear the two point lists beforehand, as Init does. The route and its
// node are only let go, not deleted, and they go to null together because the node is looked up in
// the route.
void CCerebroTropa::Reiniciar() {
    ordenCompleta = 0;
    reservado = 0;
    patrullando = 0;
    caminoNuevo = 1;
    flags = CEREBRO_DEFENSIVO;
    tickEvitar = 0;
    esperaTrasDestino = 0;
    tickAviso = 0;
    cuentaFlanco = 15;
    cuentaPersecucion = kCadaPersecucion;
    cuentaBusqueda = 0;
    indicePatrulla = 0;
    OlvidarPerseguido();
    perseguirConOrden = 0;
    valorOrden = 0;
    puntoRetorno = TVector2D{};
    puntoMantener = TVector2D{};
    idMurallaMantener = -1;
    estadoRuta = 0;
    idRuta = -1;
    ruta = nullptr;
    puntoFinal5 = TVector2D{};
    finalPedido = 0;
    nodoDestino = -1;
    adelante = 1;
    ultimoObjetivoMov = TVector2D{-1.0f, -1.0f};
    nodoActual = -1;
    nodo = nullptr;
    usarPuntoFinal = 0;
    puntoFinal = TVector2D{-1.0f, -1.0f};
    esperaRetomar = 0;
    esperaNodo = 0;
    detenido = 0;
    aproximando = 0;
    girando = 0;
    rebote = 0;
    recalcularEntrada = 1;
    limiteActivo = 0;
    recorrido = 0.0f;
    limite = 0.0f;
    ultimaPosicion = TVector2D{};
    limiteAlcanzado = 0;
    ultimoDestino = TVector2D{};
    murallaUltimoDestino = -1;
    nEsperaPausa = 0;
}

void CCerebroTropa::Actualizar() {
    if (tropa) {
        ActualizarTropa();
    }
    // Runs without a troop too, and after the troop's steps, so that all of them work with the
    // same tick count.
    CCerebro::Actualizar();
}

void CCerebroTropa::ActualizarTropa() {
    // These flags hold back only the target step; patrol, route and the timers below still run.
    if ((tropa->DarFlags() & (kTropaSinAlarma | FLAG_TROPA_ESPEJISMO)) == 0) {
        ActualizarObjetivos();
    }
    if (patrullando != 0) {
        Patrullar();
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const auto ticks = static_cast<uint32_t>(DarTicks());
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFB to 5 it is
    // 10, so the step is due.
    if (tipo && (tipo->flags & FLAG_EVITA_ENEMIGOS) != 0 && ticks - tickEvitar >= kCadaEvitar) {
        tickEvitar = ticks;
        EvitarEnemigos();
    }
    ActualizarRuta();
    if (esperaTrasDestino != 0) {
        esperaTrasDestino--;
    }
    // Counts down whether or not a target is remembered, so one remembered now is tried within the
    // next ten ticks, not exactly ten ticks later. The count is set again before the tests, so a
    // refused try waits a full round.
    if (cuentaPersecucion != 0) {
        cuentaPersecucion--;
        if (cuentaPersecucion <= 0) {
            cuentaPersecucion = kCadaPersecucion;
            if (idPerseguido != -1 && !EstaEnCombate(tropa)) {
                Perseguir();
            }
        }
    }
    // Zero would switch this timer off; in normal running it goes back to 15 as soon as it reaches
    // zero.
    if (cuentaFlanco != 0 && --cuentaFlanco == 0) {
        cuentaFlanco = kCadaFlanco;
        if (DebeBuscarFlanco()) {
            BuscarObjetivoFlanco();
        }
    }
    if ((flags & CEREBRO_MANTENER_PUNTO) != 0) {
        VolverAPunto();
    }
}

uint32_t CCerebroTropa::PonerActitudOfensiva(bool valor) {
    // Dropping one attitude does not bring back the other: from 0x2, true gives 0x1, and false
    // then gives 0x0, with neither set. The other bits are kept.
    flags = valor ? (flags & ~CEREBRO_DEFENSIVO) | CEREBRO_OFENSIVO : flags & ~CEREBRO_OFENSIVO;
    return flags;
}

uint32_t CCerebroTropa::PonerActitudDefensiva(bool valor) {
    flags = valor ? (flags & ~CEREBRO_OFENSIVO) | CEREBRO_DEFENSIVO : flags & ~CEREBRO_DEFENSIVO;
    return flags;
}

void CCerebroTropa::PonerSinEnfrentamiento(bool valor) {
    flags = valor ? flags | CEREBRO_SIN_ENFRENTAMIENTO : flags & ~CEREBRO_SIN_ENFRENTAMIENTO;
}

// --- destinations ---

void CCerebroTropa::LimpiarObjetivos() {
    // The list is set up again right after it is freed, so AnyadirDestino can append to it.
    LiberarPuntos(&destinos);
    (void)destinos.Init(0, kPasoVectorDinamico);
    if (tropa) {
        tropa->LimpiarPendones();
    }
}

void CCerebroTropa::GuardarDestino(const TVector2D& punto, int32_t idMuralla) {
    LimpiarObjetivos();
    (void)AnyadirDestino(punto, idMuralla);
}

int CCerebroTropa::AnyadirDestino(const TVector2D& punto, int32_t idMuralla) {
    // Noted before the append, so DarDestino reports this point even if the list could not take
    // it.
    ultimoDestino = punto;
    murallaUltimoDestino = idMuralla;
    const int cuenta = AnyadirPunto(&destinos, punto, idMuralla);
    // A negative count means the append failed; the caller then gets the unchanged number of
    // points.
    return cuenta < 0 ? destinos.DarNumElementos() : cuenta;
}

void CCerebroTropa::QuitarDestino(const TVector2D& punto, int32_t idMuralla) {
    Anotar(&avisosRuta.quitados, punto, idMuralla);
    // Only the first match goes. A point queued twice keeps its second entry, and leaving the loop
    // at once avoids walking on through a list that has just changed.
    for (int i = 0; i < destinos.DarNumElementos(); i++) {
        if (Coincide(destinos[i], punto, idMuralla)) {
            QuitarPunto(&destinos, i);
            break;
        }
    }
    // The coordinates are compared exactly, so the pursuit is forgotten only when the same stored
    // values come back, not for a point close by.
    if (punto.x == puntoPerseguido.x && punto.z == puntoPerseguido.z &&
        idMuralla == idMurallaPerseguido) {
        OlvidarPerseguido();
    }
}

void CCerebroTropa::PuntoAlcanzado(const TVector2D& punto, int32_t idMuralla) {
    // The patrol list is handled first, together with the stop in the movement; the destination
    // list follows in either case, as a point may be in both.
    if (patrullando != 0) {
        QuitarPuntoPatrulla(punto, idMuralla);
        if (tropa && tropa->DarMovimiento()) {
            tropa->DarMovimiento()->QuitarParada(punto);
        }
    }
    QuitarDestino(punto, idMuralla);
    caminoNuevo = 0;
    // A second point reached during the pause does not lengthen it.
    if (esperaTrasDestino == 0) {
        esperaTrasDestino = kEsperaTrasDestino;
    }
}

void CCerebroTropa::ReanudarMarcha() {
    if (!tropa) {
        return;
    }
    // The formation flag is set even if the troop then stays paused.
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    // A troop tied to a machine stays paused while its behaviour forbids moving. Without a
    // behaviour there is nothing to forbid it, and the movement goes on.
    const bool maquinaParada = tropa->DarIdMaquina() != -1 && comportamiento &&
                               !comportamiento->PermiteMover();
    if (tropa->DarMovimiento() && !maquinaParada) {
        tropa->DarMovimiento()->PonerPausado(false);
    }
}

const TPuntoCerebro* CCerebroTropa::DarPuntoDestino(int indice) const {
    // The brain still owns the returned point: it must not be deleted, nor kept past a change to
    // the list.
    return indice >= 0 && indice < destinos.DarNumElementos() ? destinos[indice] : nullptr;
}

// --- held point ---

void CCerebroTropa::MantenerPunto(const TVector2D& punto, int32_t idMuralla) {
    // While the flag is set, ActualizarTropa calls VolverAPunto each tick and PuedePerseguir
    // refuses to walk after a lost target.
    flags = (flags & ~CEREBRO_POSICION_SOLTADA) | CEREBRO_MANTENER_PUNTO;
    puntoMantener = punto;
    idMurallaMantener = idMuralla;
    LimpiarObjetivos();
}

// --- pursuit ---

void CCerebroTropa::RecordarPerseguido(int32_t id, bool conOrden, const TVector2D& punto,
                                       int32_t idMuralla) {
    // Nothing moves yet: the pursuit countdown in ActualizarTropa acts on this later.
    idPerseguido = id;
    perseguirConOrden = conOrden ? 1 : 0;
    puntoPerseguido = punto;
    idMurallaPerseguido = idMuralla;
}

void CCerebroTropa::OlvidarPerseguido() {
    // An id of -1 is what ActualizarTropa takes as no pursuit.
    idPerseguido = -1;
    puntoPerseguido = TVector2D{};
    idMurallaPerseguido = -1;
}

// The memory is not cleared here, so the pursuit is tried again every ten ticks until the point is
// removed, or something else forgets it. A target in sight is attacked the way it was first
// engaged: by a full order if the player's order named it, otherwise through the behaviour alone.
void CCerebroTropa::Perseguir() {
    CTropa* objetivo = BuscarTropa(tropa, idPerseguido);
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    if (objetivo && civilizacion && objetivo->EsVisiblePara(civilizacion->DarJugador())) {
        if (perseguirConOrden != 0) {
            (void)tropa->OrdenAtacar(objetivo, 0, 0);
        } else if (tropa->DarComportamiento()) {
            tropa->DarComportamiento()->Atacar(idPerseguido, false);
        }
        return;
    }
    if (PuedePerseguir()) {
        (void)tropa->DarControl().OrdenMover(puntoPerseguido, idMurallaPerseguido, false, 0, 0);
    }
}

bool CCerebroTropa::PuedePerseguir() const {
    // Asking for a quiet controller keeps the repeated tries from replacing an order already under
    // way.
    if (tropa->DarControl().DarEstado() != ESTADO_QUIETO || EstaEnCombate(tropa) ||
        tropa->DarIdMaquina() != -1 || (flags & CEREBRO_MANTENER_PUNTO) != 0) {
        return false;
    }
    CMundo* mundo = tropa->DarMundo();
    if (!mundo) {
        return true;
    }
    const CFortaleza* aqui = mundo->DarMapa().DarFortalezaEnPunto(tropa->DarPosicion2D());
    // From open ground the troop may walk anywhere. Inside a fortress it goes only to a point in
    // that same fortress, so it is not drawn out of it.
    return !aqui || aqui == mundo->DarMapa().DarFortalezaEnPunto(puntoPerseguido);
}

// --- alarm ---

void CCerebroTropa::AvisarAgresion(const CTropa* victima) {
    NotificarAtaque(victima);
}

void CCerebroTropa::NotificarAtaque(const CEnte* atacado) {
    const auto ticks = static_cast<uint32_t>(DarTicks());
    // After an alarm at tick 40 the next can come at tick 55, whoever the victim is.
    if (!tropa || !atacado || ticks - tickAviso < kCadaAviso) {
        return;
    }
    // The stamp is spent before the victim is looked up, so attacking something that is not a
    // troop also uses up the interval.
    tickAviso = ticks;
    CTropa* victima = BuscarTropa(tropa, atacado->DarHandle());
    if (victima && victima->DarCerebro()) {
        // This brain's troop is handed over as the attacker; from here on the victim's brain does
        // the work.
        victima->DarCerebro()->ReaccionarAtaque(tropa);
    }
}

void CCerebroTropa::ReaccionarAtaque(const CTropa* atacante) {
    // With this flag the attack is ignored altogether: no notice to the world, no call to allies,
    // no word to the container.
    if (!tropa || !atacante || (tropa->DarFlags() & kTropaSinAlarma) != 0) {
        return;
    }
    CMundo* mundo = tropa->DarMundo();
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    // The world is told only when the troop was not fighting yet, so the test has to come before
    // the threat is noted below.
    if (mundo && comportamiento && !comportamiento->EstaEnCombate()) {
        const bool local = atacante->DarCivilizacion() == mundo->DarCivilizacionLocal();
        mundo->AvisarAtaque(atacante, tropa, local ? 1 : 0);
    }
    if (mundo) {
        CListaEntes lista;
        mundo->DarMapa().BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, kRadioBusquedaAlarma);
        for (auto* n = lista.DarCabeza(); n; n = n->siguiente) {
            CTropa* aliada = n->elemento ? n->elemento->ComoTropa() : nullptr;
            if (aliada && aliada->DarComportamiento() &&
                CivilizacionesAliadas(aliada->DarCivilizacion(), tropa->DarCivilizacion()) &&
                aliada->DarPosicion2D().Diferencia(tropa->DarPosicion2D()).ModuloCuadrado() <=
                    kRadio2Alarma) {
                aliada->DarComportamiento()->AnotarAmenaza(atacante);
            }
        }
    }
    // A melee troop on a wall does not answer an attacker on the ground.
    if (comportamiento && (tropa->AtacaADistancia() || !EnMuralla(tropa) || EnMuralla(atacante))) {
        InterrumpirRuta(true);
        comportamiento->AnotarAmenaza(atacante);
    }
    // A troop inside a container reports the attacker to it even when the wall rule kept the troop
    // itself from answering.
    if (COcupacion* contenedor = tropa->DarOcupacion()) {
        contenedor->AvisarAtacante(atacante->DarHandle());
    }
}

// --- save ---

int CCerebroTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // One sequence of calls serves both directions, so their order is the saved layout, and adding
    // or moving a field changes it for existing saves. If a load fails midway, the fields read so
    // far keep their new values.
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    int32_t ticks = DarTicks();
    Pasar32(archivo, &ticks, &resultado);
    if (resultado == 0 && !archivo->Escribiendo()) {
        (void)CCerebro::Init();
        // The count goes in after the base has started afresh. The saved stamps tickEvitar and
        // tickAviso are measured against it, so the intervals carry on where they stood.
        PonerTicks(ticks);
    }
    SerializarCampos(archivo, &resultado);
    SerializarPuntos(archivo, &puntosPatrulla, &resultado);
    SerializarPuntos(archivo, &destinos, &resultado);
    PasarPunto(archivo, &puntoRetorno, &resultado);
    PasarPunto(archivo, &puntoMantener, &resultado);
    Pasar32(archivo, &idMurallaMantener, &resultado);
    Pasar32(archivo, &estadoRuta, &resultado);
    Pasar32(archivo, &idRuta, &resultado);
    SerializarRuta(archivo, contexto, &resultado);
    SerializarLimite(archivo, &resultado);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // The troop is not part of the block; the context supplies it, and it must be set before the
    // banners are planted. Absent points are skipped on loading, so every pointer in the list can
    // be followed.
    if (resultado == 0 && !archivo->Escribiendo() && contexto->TieneTropa()) {
        tropa = contexto->DarTropa();
        for (int i = 0; i < puntosPatrulla.DarNumElementos(); i++) {
            PlantarPendonPatrulla(*puntosPatrulla[i]);
        }
    }
    return resultado;
}

void CCerebroTropa::SerializarCampos(CArchivo* archivo, int* resultado) {
    for (uint8_t* byte : {&ordenCompleta, &reservado, &patrullando, &caminoNuevo}) {
        SerializarSiOk(archivo, nullptr, resultado, byte);
    }
    // The casts let signed and unsigned fields share one list; each must be exactly 32 bits wide.
    for (void* valor : {static_cast<void*>(&flags), static_cast<void*>(&tickEvitar),
                        static_cast<void*>(&esperaTrasDestino), static_cast<void*>(&tickAviso),
                        static_cast<void*>(&cuentaFlanco), static_cast<void*>(&cuentaPersecucion),
                        static_cast<void*>(&cuentaBusqueda), static_cast<void*>(&indicePatrulla),
                        static_cast<void*>(&idPerseguido)}) {
        Pasar32(archivo, valor, resultado);
    }
    SerializarSiOk(archivo, nullptr, resultado, &perseguirConOrden);
    PasarPunto(archivo, &puntoPerseguido, resultado);
    Pasar32(archivo, &idMurallaPerseguido, resultado);
    Pasar32(archivo, &valorOrden, resultado);
}

void CCerebroTropa::SerializarPuntos(CArchivo* archivo, CVectorDinamico<TPuntoCerebro*>* puntos,
                                     int* resultado) {
    int32_t cuenta = puntos->DarNumElementos();
    Pasar32(archivo, &cuenta, resultado);
    if (*resultado != 0) {
        return;
    }
    if (!archivo->Escribiendo()) {
        // Each point takes at least its presence byte.
        const int64_t restantes = archivo->DarBytesRestantes();
        // A negative number of bytes left turns the upper test off. With 120 bytes left, a count
        // of 500 fails here, before the present points are freed.
        if (cuenta < 0 || (restantes >= 0 && cuenta > restantes)) {
            *resultado = 1;
            return;
        }
        LiberarPuntos(puntos);
        *resultado = puntos->Init(0, kPasoVectorDinamico);
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        TPuntoCerebro leido;
        // Writing takes the kept point, reading fills a local one that is appended only once all
        // three values are in.
        TPuntoCerebro* punto = archivo->Escribiendo() ? (*puntos)[i] : &leido;
        uint8_t presente = punto ? 1 : 0;
        SerializarSiOk(archivo, nullptr, resultado, &presente);
        // A null entry is just this zero byte. It is not added on loading, so the loaded list can
        // be shorter than the saved count.
        if (presente == 0) {
            continue;
        }
        Pasar32(archivo, &punto->x, resultado);
        Pasar32(archivo, &punto->z, resultado);
        Pasar32(archivo, &punto->idMuralla, resultado);
        if (*resultado == 0 && !archivo->Escribiendo()) {
            *resultado = AnyadirPunto(puntos, CrearVector2D(leido.x, leido.z), leido.idMuralla) < 0;
        }
    }
}

void CCerebroTropa::SerializarRuta(CArchivo* archivo, CContextoSerializacion* contexto,
                                   int* resultado) {
    if (*resultado == 0) {
        // The route has to be resolved before the node, which is looked up in it further down.
        SerializarRefRuta(archivo, contexto, resultado, &ruta, contexto->DarMundo());
    }
    PasarPunto(archivo, &puntoFinal5, resultado);
    SerializarSiOk(archivo, nullptr, resultado, &finalPedido);
    Pasar32(archivo, &nodoDestino, resultado);
    SerializarSiOk(archivo, nullptr, resultado, &adelante);
    PasarPunto(archivo, &ultimoObjetivoMov, resultado);
    Pasar32(archivo, &nodoActual, resultado);
    // A pointer means nothing in a save, so the node goes as a presence byte and, only if there is
    // one, its index in the route.
    uint8_t presente = nodo ? 1 : 0;
    int32_t indice = nodo ? nodo->indice : -1;
    SerializarSiOk(archivo, nullptr, resultado, &presente);
    if (presente != 0) {
        Pasar32(archivo, &indice, resultado);
    }
    if (*resultado == 0 && !archivo->Escribiendo()) {
        nodo = presente != 0 && ruta ? ruta->DarNodo(indice) : nullptr;
        // A node was saved but the route is missing or has no such index: the load fails rather
        // than going on with a null node.
        if (presente != 0 && !nodo) {
            *resultado = 1;
        }
    }
}

void CCerebroTropa::SerializarLimite(CArchivo* archivo, int* resultado) {
    SerializarSiOk(archivo, nullptr, resultado, &usarPuntoFinal);
    PasarPunto(archivo, &puntoFinal, resultado);
    Pasar32(archivo, &esperaRetomar, resultado);
    Pasar32(archivo, &esperaNodo, resultado);
    for (uint8_t* byte :
         {&detenido, &aproximando, &girando, &rebote, &recalcularEntrada, &limiteActivo}) {
        SerializarSiOk(archivo, nullptr, resultado, byte);
    }
    // The distance covered, the limit and the last position are saved together, so a limited run
    // goes on from where it was and does not start counting again.
    Pasar32(archivo, &recorrido, resultado);
    Pasar32(archivo, &limite, resultado);
    PasarPunto(archivo, &ultimaPosicion, resultado);
    SerializarSiOk(archivo, nullptr, resultado, &limiteAlcanzado);
}

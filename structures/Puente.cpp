/*
 * Gives a bridge its walkable deck, tells units where to approach it, and passes its damage, fire
 * and removal on to the soldiers standing on it. The deck is built in a fixed order: the outline
 * is sampled, the side outline is picked from those samples, and the triangles are stitched from
 * them. The harm paths share one test, EstaEnMitad, which spares soldiers near either end. A
 * bridge whose definition is buildable can be attacked and leaves a scaffold when it falls, while
 * others leave the base class's ruins. Saving adds the two point lists after the base structure.
 */
#include "structures/Puente.h"

#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "movement/MovimientoTropa.h"
#include "structures/Andamio.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Fire above this hurts the soldiers on the middle, by up to kDanyoFuegoMaximo at the top.
constexpr int32_t kFuegoQuema = 300;
// Reached when the fire stands at kFuegoTopeEstructura; below that the damage falls in proportion.
constexpr float kDanyoFuegoMaximo = 50.0f;
constexpr int32_t kTipoDanyoGolpe = 0;
constexpr int32_t kTipoDanyoFuego = 1;
// The banks: this fraction of the length at each end.
constexpr float kFraccionOrilla = 0.2f;
// Puts approach points just beyond the half-axis instead of exactly on the edge.
constexpr float kMargenAjuste = 0.1f;
// Serves both as the shortest length worth dividing by and as the tolerance when two points are
// compared.
constexpr float kLongitudMinima = 1e-6f;
constexpr int kMaxPasosOrilla = 20;
// Also the size that the array given to ProyectarContorno must have.
constexpr int kMaxPuntosLateral = 30;
// The whole search radius when the bridge collapses, but only the minimum one when it burns or is
// removed.
constexpr float kRadioTropasSobrePuente = 10.0f;

// Zero counts as positive, so the result is never 0 and can be multiplied by a distance.
float Signo(float valor) { return valor < 0.0f ? -1.0f : 1.0f; }

// Height is left out on purpose: a sample takes its y from DarAltura, which may differ from the y
// of the outline corner it was made at.
bool Igual2D(const TVector3& a, const TVector3& b) {
    return std::fabs(a.x - b.x) < kLongitudMinima && std::fabs(a.z - b.z) < kLongitudMinima;
}

void Vaciar(CVectorDinamico<TVector3>* vector) {
    // A capacity-32 array that cannot be had is left empty and grows on first use.
    (void)vector->Init(kPasoVectorDinamico, kPasoVectorDinamico);
}

// A list of points as a count and 12 bytes each; loading re-creates it.
int PasarPuntos(CArchivo* archivo, CVectorDinamico<TVector3>* puntos) {
    // When loading, the count is overwritten from the file and must pass CuentaLegible before the
    // old points are dropped, so a bad count leaves the list untouched.
    int32_t cuenta = puntos->DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, 12))) {
        return 1;
    }
    if (!archivo->Escribiendo() && puntos->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        TVector3 punto = archivo->Escribiendo() ? (*puntos)[i] : TVector3{};
        if (SerializarPunto(archivo, &punto) != 0 ||
            (!archivo->Escribiendo() && puntos->Insertar(punto, -1) != 0)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

// The unnamed last argument is ignored; IniciarComo is given true whatever the caller passes.
int CPuente::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                  const char* nombre, CMundo* mundo, bool) {
    const int resultado =
        IniciarComo(PUENTE, posicion, angulo, nombreDefinicion, nombre, mundo, true);
    if (resultado != 0) {
        return resultado;
    }
    Vaciar(&muestras);
    // Every player's view is brought up to date at once, so none starts without a state for the
    // new bridge.
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return 0;
}

// The arrays are emptied only if the base class succeeded; otherwise its error is returned and
// they keep their contents.
int CPuente::ReiniciarMiembros() {
    const int resultado = CEstructura::ReiniciarMiembros();
    if (resultado == 0) {
        Vaciar(&muestras);
        Vaciar(&contornoLateral);
    }
    return resultado;
}

void CPuente::End() {
    // The two arrays are released only on an initialised bridge, and the test is made before the
    // base class is ended. CEstructura::End runs either way.
    if (EstaInicializado()) {
        muestras.End();
        contornoLateral.End();
    }
    CEstructura::End();
}

// --- the deck ---

void CPuente::PonerRectangulo(int32_t columna, int32_t fila, int32_t columnas, int32_t filas) {
    int32_t* rectangulo = DarRectanguloPropio();
    rectangulo[0] = columna;
    rectangulo[1] = fila;
    rectangulo[2] = columnas;
    rectangulo[3] = filas;
}

bool CPuente::RectanguloContieneCasilla(int x, int y) const {
    const int32_t* r = DarRectangulo();
    // The far edges are excluded: a rectangle of 10, 5, 4, 2 covers x from 10 to 13 and y from 5
    // to 6, so two adjoining rectangles never share a cell.
    return x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
}

// Fewer than three outline points enclose no area, so the rectangle decides until a real outline
// exists.
bool CPuente::ContienePunto(const TVector2D& punto) const {
    if (DarContorno().DarNumElementos() >= 3) {
        return CEstructura::ContienePunto(punto);
    }
    const int32_t* r = DarRectangulo();
    return punto.x >= static_cast<float>(r[0]) && punto.x < static_cast<float>(r[0] + r[2]) &&
           punto.z >= static_cast<float>(r[1]) && punto.z < static_cast<float>(r[1] + r[3]);
}

// Without a definition there is no surface to compute from, and the flat alturaTablero stands in.
float CPuente::DarAltura(const TVector2D& punto) const {
    return DarDefEstructura() ? CEstructura::DarAltura(punto) : alturaTablero;
}

bool CPuente::EstaEnMitad(const CUnidad* unidad) const {
    const TDefEstructura* definicion = DarDefEstructura();
    if (!definicion || !ContienePunto(unidad->DarPosicion2D())) {
        return false;
    }
    // Turning by the negative angle brings the unit into the bridge's own axes, where its x minus
    // that of the first surface corner is the distance along the deck. On a deck 20 long,
    // distances from 4 to 16 count as the middle, both ends included.
    const TVector2D local =
        unidad->DarPosicion2D().Diferencia(DarPosicion2D()).Rotar(-DarAngulo());
    const float longitud = definicion->anchoSuperficie;
    const float u = local.x - definicion->esquinasSuperficie[0].x;
    return u >= kFraccionOrilla * longitud && u <= longitud - kFraccionOrilla * longitud;
}

// Walks from a point on the bridge in unit steps until the ground is neither deep water nor
// blocked. It also stops on leaving the bridge or the map, so the result may lie just outside the
// deck. The direction never changes, so the walk can't circle and must leave the footprint at
// last. A point off the bridge, or a bridge without a map, gives the point back unchanged.
TVector2D CPuente::BuscarOrilla(const TVector2D& punto) const {
    if (!ContienePunto(punto) || !DarMapa()) {
        return punto;
    }
    TVector2D paso = CrearVector2D(std::sin(DarAngulo()), -std::cos(DarAngulo()));
    // Toward the side of the bridge's position.
    if (DarPosicion2D().Diferencia(punto).ProductoEscalar(paso) < 0.0f) {
        paso = CrearVector2D(-paso.x, -paso.z);
    }
    TVector2D actual = punto;
    for (;;) {
        TCasilla casilla;
        if (!ContienePunto(actual) || !CasillaDePunto(actual, &casilla) ||
            !DarMapa()->ContieneCasilla(casilla.x, casilla.y)) {
            return actual;
        }
        const uint32_t tipo = DarMapa()->DarTerreno(casilla.x, casilla.y);
        if (tipo != AGUA_PROFUNDA && tipo != BLOQUEADO) {
            return actual;
        }
        actual = actual.Sumar(paso);
    }
}

void CPuente::CrearMuestras() {
    Vaciar(&muestras);
    const CVectorDinamico<TVector3>& contorno = DarContorno();
    const int n = contorno.DarNumElementos();
    // Each pass handles one side of the closed outline, the modulo joining the last corner to the
    // first. The corner goes in with its exact x and z, which CrearContornoLateral relies on to
    // find it again.
    for (int i = 0; i < n; i++) {
        const TVector3& desde = contorno[i];
        const TVector3& hasta = contorno[(i + 1) % n];
        TVector2D d = CrearVector2D(hasta.x - desde.x, hasta.z - desde.z);
        const float longitud = std::sqrt(d.ModuloCuadrado());
        TVector2D muestra = CrearVector2D(desde.x, desde.z);
        if (muestras.Insertar(CrearVector3(muestra.x, DarAltura(muestra), muestra.z), -1) != 0) {
            return;
        }
        // Two coinciding corners give no direction, and normalising would divide by zero; the
        // corner itself has already been added.
        if (longitud < kLongitudMinima) {
            continue;
        }
        d = CrearVector2D(d.x / longitud, d.z / longitud);
        for (;;) {
            muestra = muestra.Sumar(d);
            const TVector2D resto = CrearVector2D(hasta.x - muestra.x, hasta.z - muestra.z);
            // The next corner is added by the next pass, so a sample within one unit of it is
            // dropped. A side 5 long gives its corner and samples at 1, 2 and 3; at 4 the
            // remainder is 1 and the loop stops. This also ends sides shorter than one unit, where
            // the first step overshoots.
            if (resto.ModuloCuadrado() <= 1.0f) {
                break;
            }
            if (muestras.Insertar(CrearVector3(muestra.x, DarAltura(muestra), muestra.z), -1) !=
                0) {
                return;
            }
        }
    }
}

// Keeps the fine samples along one side only and closes the loop with bare corners. It needs
// CrearMuestras to have run and an outline of at least four corners; otherwise the list stays
// empty.
void CPuente::CrearContornoLateral() {
    Vaciar(&contornoLateral);
    const CVectorDinamico<TVector3>& contorno = DarContorno();
    const int n = muestras.DarNumElementos();
    if (contorno.DarNumElementos() < 4 || n == 0) {
        return;
    }
    float angulo = DarAngulo();
    NormalizarAnguloPi(&angulo);
    auto anyadir = [this](const TVector3& p) { (void)contornoLateral.Insertar(p, -1); };
    // Beyond a quarter turn either way the opposite side is the one sampled, from corner 1 to
    // corner 2. The angle must be normalised first, or one close to a full turn would land here
    // instead of with angles near 0.
    if (std::fabs(angulo) > 1.5707964f) {
        int i = 0;
        while (i < n && !Igual2D(muestras[i], contorno[1])) i++;
        for (; i < n; i++) {
            anyadir(muestras[i]);
            if (Igual2D(muestras[i], contorno[2])) break;
        }
        anyadir(contorno[3]);
        anyadir(contorno[0]);
        return;
    }
    anyadir(contorno[0]);
    // Walks the ring backwards along the side between corners 3 and 0, stopping at corner 3. It
    // starts at n - 2, so the last sample before corner 0 is left out.
    for (int i = n - 2; i >= 0; i--) {
        anyadir(muestras[i]);
        if (Igual2D(muestras[i], contorno[3])) break;
    }
    anyadir(contorno[2]);
    anyadir(contorno[1]);
}

void CPuente::CrearTriangulos() {
    // The order matters: CrearContornoLateral picks from the samples CrearMuestras has just made,
    // and the triangles below use the same ring.
    CrearMuestras();
    CrearContornoLateral();
    (void)DarTriangulos().Init(0, kPasoVectorDinamico);
    // A strip from both ends of the closed sample ring towards its middle.
    int a = 0;
    int b = muestras.DarNumElementos() - 1;
    // Six samples give (0,1,5), (1,4,5), (1,2,4) and (2,3,4), then a = 2 and b = 3 end the loop.
    // Fewer than three samples give none.
    while (b - a >= 2) {
        if (!NuevoTriangulo(muestras[a], muestras[a + 1], muestras[b])) return;
        // With a gap of only 2, a + 1 and b - 1 are the same sample and the second triangle would
        // have no area.
        if (b - a >= 3 && !NuevoTriangulo(muestras[a + 1], muestras[b - 1], muestras[b])) return;
        a++;
        b--;
    }
}

bool CPuente::ProyectarContorno(IRenderContext* contexto, TPuntoPantalla* puntos,
                                int32_t* numero) {
    *numero = 0;
    // Points that fail to project are skipped and the rest stay packed from index 0, so the count
    // may be smaller than the outline. The result is true only if none failed, which includes an
    // empty outline.
    const int n = std::min(contornoLateral.DarNumElementos(), kMaxPuntosLateral);
    bool todos = true;
    for (int i = 0; i < n; i++) {
        TPuntoPantalla punto;
        if (contexto && contexto->ProyectarPunto(contornoLateral[i], &punto)) {
            puntos[(*numero)++] = punto;
        } else {
            todos = false;
        }
    }
    return todos;
}

// --- the approach point ---

void CPuente::DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const {
    const TDefEstructura* definicion = DarDefEstructura();
    CTropa* tropa = quienPregunta && quienPregunta->DarTipo() == TIPO_TROPA
                        ? const_cast<CEnte*>(quienPregunta)->ComoTropa()
                        : nullptr;
    const float ax = definicion ? definicion->ejeAjusteX : 0.0f;
    const float az = definicion ? definicion->ejeAjusteY : 0.0f;
    // The base class answers when there is no output to fill, or when the asker isn't a troop and
    // the definition lacks one of the half-axes. A troop always gets a bank point from the code
    // below.
    if (!punto || (!tropa && (ax == 0.0f || az == 0.0f))) {
        CEstructura::DarPosicion(quienPregunta, punto, idMuralla);
        return;
    }
    if (idMuralla) {
        *idMuralla = -1;
    }
    if (!tropa) {
        TVector2D local = quienPregunta->DarPosicion2D().Diferencia(DarPosicion2D()).Rotar(
            -DarAngulo());
        // In the bridge's axes, a coordinate beyond its half-axis is pulled in to just outside it
        // and one within is kept. With half-axes 5 and 2, a unit at (9, 1) is sent to (5.1, 1).
        if (std::fabs(local.x) > ax) local.x = Signo(local.x) * (ax + kMargenAjuste);
        if (std::fabs(local.z) > az) local.z = Signo(local.z) * (az + kMargenAjuste);
        *punto = DarPosicion2D().Sumar(local.Rotar(DarAngulo()));
        return;
    }
    TVector2D d = tropa->DarPosicion2D().Diferencia(DarCentro());
    const float longitud = std::sqrt(d.ModuloCuadrado());
    // A troop standing on the centre has no direction; the zero vector leaves e and f at 0, and
    // the bank point is then the centre itself.
    d = longitud < kLongitudMinima ? TVector2D{}
                                   : CrearVector2D(d.x / longitud, d.z / longitud);
    float e = d.x * std::fabs(std::cos(DarAngulo()));
    float f = d.z * std::fabs(std::sin(DarAngulo()));
    // The x part decides whenever it isn't zero, and z gets the half-axis only when x is zero.
    // With angle 0, half-axis 5 and the troop toward positive x, the offset is (5.1, 0).
    if (e != 0.0f) {
        e = Signo(e) * (ax + kMargenAjuste);
    } else if (f != 0.0f) {
        f = Signo(f) * (az + kMargenAjuste);
    }
    const TVector2D orilla = DarCentro().Sumar(CrearVector2D(e, f));
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const CMapaLogico* mapa = DarMapa();
    // With no movement or no map there is nothing to test the ground against, so the bank point is
    // returned as it is.
    if (!movimiento || !mapa) {
        *punto = orilla;
        return;
    }
    const TClaseMovimiento clase = movimiento->DarClase(false);
    auto transitable = [&](const TVector2D& p) {
        return mapa->EsPuntoTransitable(p, clase.mascaraCasilla, clase.mascaraTerreno,
                                        clase.variante != 0);
    };
    // Beside the bank point, across the bridge toward the troop's side: one unit across and 0.1
    // along z per step, for at most 20 steps.
    const TVector2D lado = CrearVector2D(-std::sin(DarAngulo()), std::cos(DarAngulo()));
    const float sentido = lado.ProductoEscalar(tropa->DarPosicion2D().Diferencia(orilla)) < 0.0f
                              ? -1.0f
                              : 1.0f;
    TVector2D candidato = orilla;
    // Step 0 tests the bank point itself, so up to 21 points are tried. If none is passable for
    // the troop's movement class, the bridge's own position is returned.
    for (int paso = 0; paso <= kMaxPasosOrilla; paso++) {
        if (transitable(candidato)) {
            *punto = candidato;
            return;
        }
        candidato = candidato.Sumar(
            CrearVector2D(lado.x * sentido, lado.z * sentido + 0.1f * sentido));
    }
    *punto = DarPosicion2D();
}

// --- damage, fire and removal ---

bool CPuente::EsAtacablePara(int jugador) const {
    const TDefEstructura* definicion = DarDefEstructura();
    // On top of the base class's rule, only a bridge with a buildable definition can be attacked;
    // one without a definition never can.
    return CEstructura::EsAtacablePara(jugador) && definicion &&
           (definicion->flags & FLAG_CONSTRUIBLE_ESTRUCTURA) != 0;
}

// A negative danyo means each soldier takes its own remaining life as damage. When tropas is
// given, it receives the handle of each troop hit, once, however many of its soldiers were hurt.
// It isn't emptied here, so the caller must initialise it before and clear it after.
void CPuente::DanyarSoldadosEnMitad(int32_t danyo, int32_t tipoDanyo, CLista<int32_t>* tropas) {
    CMapaLogico* mapa = DarMapa();
    const TDefEstructura* definicion = DarDefEstructura();
    if (!mapa || !definicion) {
        return;
    }
    CListaEntes lista;
    // The longer of the deck's length and 10, so that long bridges are searched from end to end;
    // EstaEnMitad then narrows the result.
    const float radio = std::fmax(definicion->anchoSuperficie, kRadioTropasSobrePuente);
    mapa->BuscarUnidadesEnRadio(DarPosicion2D(), &lista, radio);
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento()->ComoUnidad();
        if (!unidad || !unidad->DarTropa() || unidad->DarVida() <= 0 || unidad->EsVoladora() ||
            !EstaEnMitad(unidad) || !unidad->DarComportamiento()) {
            continue;
        }
        unidad->DarComportamiento()->RecibirDanyo(danyo < 0 ? unidad->DarVida() : danyo,
                                                  tipoDanyo, -1);
        const int32_t idTropa = unidad->DarTropa()->DarHandle();
        if (tropas && !tropas->Buscar(idTropa)) {
            // Out of memory the troop is not told; its soldiers are hurt all the same.
            (void)tropas->Anyadir(idTropa);
        }
    }
    lista.Init();
}

void CPuente::MatarSoldadosSobrePuente() {
    CMapaLogico* mapa = DarMapa();
    CMundo* mundo = DarMundo();
    if (!mapa || !mundo) {
        return;
    }
    CListaEntes tropas;
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &tropas, kRadioTropasSobrePuente);
    // Ids first: a soldier that dies may leave its troop's list.
    CLista<int32_t> soldados;
    soldados.Init();
    for (CIteradorLista<CEnte*> it(&tropas); !it.Terminado(); it.Siguiente()) {
        const CTropa* tropa = it.DarElemento()->ComoTropa();
        for (const TNodoLista<CUnidad*>* nodo = tropa ? tropa->DarUnidades().DarCabeza() : nullptr;
             nodo; nodo = nodo->siguiente) {
            int32_t idPuente = -1;
            // Being near isn't enough: the soldier must report this very bridge by handle, so
            // units on a neighbouring bridge or on the ground below are left alone.
            if (nodo->elemento->EstaSobrePuente(&idPuente) && idPuente == DarHandle() &&
                EstaEnMitad(nodo->elemento)) {
                (void)soldados.Anyadir(nodo->elemento->DarHandle());
            }
        }
    }
    tropas.Init();
    for (const TNodoLista<int32_t>* nodo = soldados.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Handles are looked up again one by one, because a death earlier in this loop may have
        // removed a later soldier from the table.
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        CUnidad* unidad = ente ? ente->ComoUnidad() : nullptr;
        if (unidad && unidad->DarVida() > 0 && unidad->DarComportamiento()) {
            unidad->DarComportamiento()->RecibirDanyo(unidad->DarVida(), kTipoDanyoGolpe, -1);
        }
    }
    soldados.Init();
}

void CPuente::Actualizar() {
    CEstructura::Actualizar();
    const int32_t exceso = DarFuego() - kFuegoQuema;
    if (exceso <= 0) {
        return;
    }
    // Grows evenly from 0 at kFuegoQuema to 50 at the top, so halfway gives 25. The cast drops the
    // fraction, and a fire barely over the threshold comes to 0 and hurts nobody.
    const auto danyo = static_cast<int32_t>(static_cast<float>(exceso) /
                                            static_cast<float>(kFuegoTopeEstructura - kFuegoQuema) *
                                            kDanyoFuegoMaximo);
    if (danyo <= 0) {
        return;
    }
    CLista<int32_t> tropas;
    tropas.Init();
    DanyarSoldadosEnMitad(danyo, kTipoDanyoFuego, &tropas);
    // Each troop's attack behaviour hears once that the bridge under it burns.
    for (const TNodoLista<int32_t>* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(nodo->elemento)
                                 : nullptr;
        CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        if (tropa && tropa->DarComportamiento()) {
            tropa->DarComportamiento()->AvisarFuego(this);
        }
    }
    tropas.Init();
}

bool CPuente::RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) {
    // Read before the base class lowers the life. It ties the deaths to the hit that brings the
    // bridge down, so later hits on a fallen bridge don't kill again.
    const bool estabaEnPie = DarVida() > 0;
    const bool destruido = CEstructura::RecibirDanyo(danyo, tipoDanyo, punto);
    if (destruido && estabaEnPie) {
        MatarSoldadosSobrePuente();
    }
    return destruido;
}

void CPuente::Retirar() {
    const TDefEstructura* definicion = DarDefEstructura();
    if (definicion && (definicion->flags & FLAG_CONSTRUIBLE_ESTRUCTURA) != 0) {
        // Comes before the base class removes the bridge, because finding the soldiers needs its
        // map, definition and outline. The -1 kills whoever is on the middle, and no list is
        // wanted since no troop is told afterwards.
        DanyarSoldadosEnMitad(-1, kTipoDanyoFuego, nullptr);
    }
    CEstructura::Retirar();
}

// A buildable bridge doesn't show ruins: a neutral scaffold with the same definition, place, angle
// and name takes its spot, with 1 point of life. If the scaffold can't be made, nothing is put
// there.
void CPuente::MostrarRuinas() {
    const TDefEstructura* definicion = DarDefEstructura();
    if (!definicion || (definicion->flags & FLAG_CONSTRUIBLE_ESTRUCTURA) == 0) {
        CEstructura::MostrarRuinas();
        return;
    }
    CMundo* mundo = DarMundo();
    auto* andamio = mundo ? new (std::nothrow) CAndamio : nullptr;
    if (!andamio) {
        return;
    }
    if (andamio->Init(DarColocacion(), DarAngulo(), definicion->nombre, DarNombreEstructura(),
                      mundo, mundo->DarCivilizacionNeutral(), kObjetivoEstructura) != 0) {
        delete andamio;
        return;
    }
    andamio->PonerVida(1);
    // Until the map accepts the scaffold it belongs to this method, which deletes it when the
    // result is negative.
    if (mundo->DarMapa().AnyadirAndamio(andamio) < 0) {
        delete andamio;
    }
}

// --- save ---

int CPuente::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The base structure, the samples and the side outline are stored in that order, which loading
    // must follow. The first failure skips what remains and is returned.
    int resultado = CEstructura::Serializar(archivo, contexto);
    if (resultado == 0) {
        resultado = PasarPuntos(archivo, &muestras);
    }
    if (resultado == 0) {
        resultado = PasarPuntos(archivo, &contornoLateral);
    }
    return resultado;
}

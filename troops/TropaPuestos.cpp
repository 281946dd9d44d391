// Where the troop's slots lie: following the reference point and heading, measured, and
// corrected against the map before a soldier is sent to one.
#include <algorithm>
#include <cmath>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "structures/Puente.h"
#include "structures/Puerta.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

bool TieneCasilla(const CMapaLogico& mapa, const TVector2D& p) {
    return p.x >= 0.0f && p.z >= 0.0f && p.x < static_cast<float>(mapa.DarAncho()) &&
           p.z < static_cast<float>(mapa.DarAlto());
}

// Step of the walks that look for a passable point near a slot.
constexpr float kPasoAjuste = 0.03f;
// Cells a slot may not stand on, and the terrains that block it, for the walk along a row.
constexpr uint32_t kMascaraAjusteCasilla = 0x8001;
constexpr uint32_t kMascaraAjusteTerreno = 0x100;
constexpr uint32_t kCasillaBloqueada = 0x1;
constexpr uint32_t kCasillaBloqueadaSuelo = 0x8000;
constexpr uint32_t kCasillaLinea = 0x10000;
// Cells a straight line from the reference point to a slot may not cross.
constexpr uint32_t kCasillaCortaLinea = 0x800 | 0x80;
constexpr uint32_t kTerrenoBosqueOAgua = 6;
constexpr uint32_t kMascaraTerrenosMarcha = 0x50;  // terrains 4 and 6
// A slot off a structure it stands on steps towards it by this much.
constexpr float kPasoEstructura = 0.1f;
// ... and gives up this many steps away, as far as any map reaches.
constexpr float kPasosEstructura = 100000.0f;
// A pushed slot of a table formation counts as moved only for obstacles bigger than this.
constexpr float kRadioObstaculoMovido = 0.2f;

}  // namespace

void CTropa::DesplazarPuestos(const TVector2D& desplazamiento, int32_t numFilasMover) {
    if (desplazamiento.x == 0.0f && desplazamiento.z == 0.0f) {
        return;
    }
    const int32_t hasta = numFilasMover < 0 ? numFilas : std::min(numFilasMover, numFilas);
    for (int32_t f = 0; f < hasta; f++) {
        TVector2D* puntos = filas[f].DarPosiciones();
        for (int32_t i = 0; i < filas[f].DarNumPosiciones(); i++) {
            puntos[i] = puntos[i].Sumar(desplazamiento);
        }
    }
}

void CTropa::PonerOrientacion(float orientacion, bool girarFilas, int32_t desde, int32_t hasta) {
    const float giro = orientacion - DarAngulo();
    PonerAngulo(orientacion);
    if (!girarFilas || giro == 0.0f) {
        return;
    }
    desde = desde < 0 || desde >= numFilas ? 0 : desde;
    hasta = hasta < 0 || hasta > numFilas ? numFilas : hasta;
    float d = giro;
    NormalizarAnguloPi(&d);
    const TVector2D centro = DarPosicion2D();
    for (int32_t f = desde; f < hasta; f++) {
        TVector2D* puntos = filas[f].DarPosiciones();
        for (int32_t i = 0; i < filas[f].DarNumPosiciones(); i++) {
            puntos[i] = centro.Sumar(puntos[i].Diferencia(centro).Rotar(d));
        }
    }
}

void CTropa::Colocar(const TVector2D& punto, bool desplazarPuestos, int32_t numFilasMover) {
    PonerPosicion(CrearVector3(punto.x, DarPosicion3D().y, punto.z), desplazarPuestos,
                  numFilasMover, false);
}

TVector2D CTropa::DarPosicionFormacion(int32_t fila, int32_t columna, bool especial) const {
    const CFilaFormacion* laFila = DarFila(fila);
    if (laFila && columna >= 0 && columna < laFila->DarNumPosiciones()) {
        return laFila->DarPosiciones()[columna];
    }
    TVector2D punto = DarPosicion2D();
    if (!especial || idMaquina == -1) {
        return punto;
    }
    // Specials of a machine troop stand behind the machine, further back when it rams a wall.
    const float h = DarAngulo();
    const float d = DarDesplazamientoMaquina() + 0.5f;
    punto = CrearVector2D(punto.x - (d * std::cos(h) + 1.0f), punto.z - d * std::sin(h));
    const CEnte* objetivo =
        comportamiento && DarMundo()
            ? DarMundo()->DarTablaEntes().BuscarHandle(comportamiento->DarIdObjetivoActual())
            : nullptr;
    if (objetivo && objetivo->DarTipo() == TIPO_EA) {
        punto = punto.Sumar(CrearVector2D(-0.5f * std::sin(h), -0.5f * std::cos(h)));
    }
    return punto;
}

float CTropa::DarDesplazamientoMaquina() const {
    return tipo ? tipo->desplazamientoMaquina : 0.0f;
}

TVector2D CTropa::DarPosicionRelativa(int32_t fila, int32_t columna) const {
    const CFilaFormacion* laFila = DarFila(fila);
    if (!laFila || columna < 0 || columna >= laFila->DarNumPosiciones()) {
        return TVector2D();
    }
    return laFila->DarDesplazamientos()[columna];
}

TVector2D CTropa::DarDireccionFila(int32_t fila) const {
    const CFilaFormacion* laFila = DarFila(fila);
    if (!laFila || laFila->DarNumPosiciones() == 0) {
        return TVector2D();
    }
    const int32_t n = laFila->DarNumPosiciones();
    if (n == 1) {
        return CrearVector2D(std::cos(DarAngulo()), std::sin(DarAngulo()));
    }
    const TVector2D a = laFila->DarPosiciones()[0];
    const TVector2D b = laFila->DarPosiciones()[n - 1];
    return Unitario(CrearVector2D(-(b.z - a.z), b.x - a.x));
}

float CTropa::DarAnguloFila(int32_t fila) const {
    const TVector2D direccion = DarDireccionFila(fila);
    return std::atan2(direccion.z, direccion.x);
}

TVector2D CTropa::DarCentroUnidades() const {
    TVector2D suma;
    int32_t cuenta = 0;
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!EstaApartada(nodo->elemento)) {
            suma = suma.Sumar(nodo->elemento->DarPosicion2D());
            cuenta++;
        }
    }
    return cuenta > 0 ? suma.Escalar(1.0f / static_cast<float>(cuenta)) : DarPosicion2D();
}

TVector2D CTropa::DarCentroPuestos() const {
    TVector2D minimo = DarPosicion2D();
    TVector2D maximo = minimo;
    for (int32_t f = 0; f < numFilas; f++) {
        for (int32_t i = 0; i < filas[f].DarNumPosiciones(); i++) {
            const TVector2D p = filas[f].DarPosiciones()[i];
            minimo = CrearVector2D(std::min(minimo.x, p.x), std::min(minimo.z, p.z));
            maximo = CrearVector2D(std::max(maximo.x, p.x), std::max(maximo.z, p.z));
        }
    }
    return minimo.Sumar(maximo).Escalar(0.5f);
}

void CTropa::DarUnidadMasCercana(const TVector2D& punto, CUnidad** unidad,
                                 float* distancia2) const {
    CUnidad* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (int32_t f = 0; f < numFilas; f++) {
        for (int32_t i = 0; i < filas[f].DarNumPosiciones(); i++) {
            CUnidad* candidata = BuscarUnidad(filas[f].DarIdsUnidades()[i]);
            if (!candidata || candidata->DarVida() <= 0) {
                continue;
            }
            const float d = candidata->DarPosicion2D().Diferencia(punto).ModuloCuadrado();
            if (!mejor || d < mejorDistancia) {
                mejor = candidata;
                mejorDistancia = d;
            }
        }
    }
    if (!mejor) {
        mejor = DarUnidad(0);
        mejorDistancia = mejor ? DarPosicion2D().Diferencia(punto).ModuloCuadrado() : 0.0f;
    }
    *unidad = mejor;
    *distancia2 = mejorDistancia;
}

void CTropa::DarUnidadMasLejana(const TVector2D& punto, CUnidad** unidad,
                                float* distancia2) const {
    *unidad = nullptr;
    *distancia2 = 0.0f;
    for (int32_t f = 0; f < numFilas; f++) {
        for (int32_t i = 0; i < filas[f].DarNumPosiciones(); i++) {
            CUnidad* candidata = BuscarUnidad(filas[f].DarIdsUnidades()[i]);
            const float d =
                candidata ? candidata->DarPosicion2D().Diferencia(punto).ModuloCuadrado() : 0.0f;
            if (candidata && (!*unidad || d > *distancia2)) {
                *unidad = candidata;
                *distancia2 = d;
            }
        }
    }
}

void CTropa::CalcularExtension() {
    const bool desordenada =
        formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0;
    const bool maquina = idMaquina != -1;
    const float espaciado = formacion ? formacion->amplitudC : 0.0f;
    const float espaciadoFilas = formacion ? formacion->amplitudF : 0.0f;
    int32_t maxPuestos = 0;
    float maxLado = 0.0f;
    float maxFrente = 0.0f;
    for (int32_t f = 0; f < numFilas; f++) {
        maxPuestos = std::max(maxPuestos, filas[f].DarNumPosiciones());
        for (int32_t i = 0; i < filas[f].DarNumPosiciones(); i++) {
            const TVector2D r = filas[f].DarDesplazamientos()[i];
            maxLado = std::max(maxLado, 2.0f * std::fabs(r.z));
            maxFrente = std::max(maxFrente, 2.0f * std::fabs(r.x));
        }
    }
    anchoFormacion = !desordenada && !maquina ? static_cast<float>(maxPuestos) * espaciado
                                              : maxLado + 0.4f;
    if (!maquina) {
        fondoFormacion = desordenada ? maxFrente + 0.4f
                                     : static_cast<float>(numFilas) * espaciadoFilas;
        return;
    }
    // A machine's crew: from the foremost to the rearmost slot of its first and last rows.
    float minimo = 0.0f;
    float maximo = 0.0f;
    bool alguno = false;
    for (int32_t f = 0; f < numFilas; f += std::max(numFilas - 1, 1)) {
        for (int32_t i = 0; i < filas[f].DarNumPosiciones(); i++) {
            const float x = filas[f].DarDesplazamientos()[i].x;
            minimo = alguno ? std::min(minimo, x) : x;
            maximo = alguno ? std::max(maximo, x) : x;
            alguno = true;
        }
    }
    fondoFormacion = maximo - minimo;
}

bool CTropa::UnidadEnPuesto(const CUnidad* unidad, float tolerancia) const {
    const TVector2D puesto = DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(), false);
    const TVector2D diferencia = unidad->DarPosicion2D().Diferencia(puesto);
    if (idMaquina == -1) {
        return diferencia.ModuloCuadrado() < tolerancia * tolerancia;
    }
    const CMovimientoUnidad* suyo = unidad->DarMovimiento();
    return std::fabs(diferencia.x) <= 1e-6f && std::fabs(diferencia.z) <= 1e-6f &&
           (!suyo || suyo->DarEstado() == MOVIMIENTO_PARADO);
}

void CTropa::RecontarContactosMortales() {
    contactosMortales = 0;
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        if (!unidad->EsEspecial() && unidad->DarFila() >= 0 && unidad->DarColumna() >= 0) {
            contactosMortales++;
        }
    }
}

bool CTropa::UnidadesEnPuesto(int32_t fila) const {
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if ((fila == -1 || nodo->elemento->DarFila() == fila) &&
            !UnidadEnPuesto(nodo->elemento, 0.2f)) {
            return false;
        }
    }
    return true;
}

TVector2D CTropa::DarPosicionValidaFormacion(int32_t fila, int32_t columna) const {
    TVector2D punto;
    bool movido = false;
    DarPosicionValidaFormacion(&punto, fila, columna, false, &movido, nullptr);
    return punto;
}

void CTropa::DarPosicionValidaFormacion(TVector2D* punto, int32_t fila, int32_t columna,
                                        bool especial, bool* movido,
                                        const CObstaculo* ignorado) const {
    *movido = false;
    const TVector2D puesto = DarPosicionFormacion(fila, columna, especial);
    *punto = puesto;
    const CMapaLogico* mapa = DarMapa();
    if (TieneObjetivo() || EstaOcupada() || !mapa) {
        return;
    }
    mapa->AjustarPunto(punto);
    if (fila == -1 || idMaquina != -1) {
        return;
    }
    const TVector2D p = *punto;
    const TVector2D referencia = DarPosicion2D();
    TVector2D ref = referencia;
    mapa->AjustarPunto(&ref);
    // A world read without its map, or a point that is no number, has no cell to look at.
    if (!TieneCasilla(*mapa, p) || !TieneCasilla(*mapa, ref)) {
        return;
    }
    const uint32_t celda = mapa->DarCasilla(static_cast<int>(p.x), static_cast<int>(p.z)).palabra[0];
    const uint32_t celdaTropa =
        mapa->DarCasilla(static_cast<int>(ref.x), static_cast<int>(ref.z)).palabra[0];
    const CMuralla* muralla = movimiento ? movimiento->DarMuralla() : nullptr;
    // The deck holds the places only while the troop's own point crosses it: once that point has
    // left the deck, a place pulled across onto it keeps the soldier sent there on the deck, that
    // soldier keeps the troop's bridge, and the troop walks on without it for good.
    if (idPuenteColocacion != -1 && (celdaTropa & FLAG_PUENTE) != 0) {
        const CEnte* ente = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(idPuenteColocacion)
                                       : nullptr;
        if (const CEstructura* puente = ente ? ente->ComoEstructura() : nullptr) {
            DarPosicionEnEstructura(punto, puente, fila, columna);
        }
        return;
    }
    if ((celda & kCasillaBloqueada) != 0 ||
        ((celda & kCasillaBloqueadaSuelo) != 0 && !muralla)) {
        if (!AjustarPuntoFila(fila, columna, p, punto)) {
            const bool desordenada =
                formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0;
            filas[fila].DarCentro(punto);
            if (desordenada) {
                *punto = referencia;
            }
        }
        // On a wall section its own cells are the ground: the slide is right there.
        if (!muralla) {
            *punto = PuestoAlcanzable(*punto, celdaTropa);
        }
        return;
    }
    if (muralla && muralla->tipo == MURALLA_PUERTA && !muralla->ContienePunto(p)) {
        *punto = SalirDeMurallaPuerta(p);
        return;
    }
    if (CObstaculo* obstaculo = DarObstaculoEnPunto(p, 0.0f)) {
        if (!ObstaculoBloquea(obstaculo)) {
            return;
        }
        EmpujarFueraDeObstaculo(obstaculo, punto);
        // A troop that already fell back to its standard formation is not sent back again.
        *movido = (flags & FLAG_TROPA_FORMACION_ESTANDAR) == 0 && EsFormacionTabla() &&
                  obstaculo->radio > kRadioObstaculoMovido;
        if (HayOtroObstaculoEn(*punto, obstaculo, ignorado)) {
            *punto = puesto;
        }
        return;
    }
    if (EsTerrenoVedado(p, celda, celdaTropa)) {
        *punto = AcercarAReferencia(p);
        return;
    }
    if (!muralla && ((celda ^ celdaTropa) & kCasillaLinea) != 0) {
        *punto = ComprobarLineaPuesto(p);
    }
}

bool CTropa::AjustarPuntoFila(int32_t fila, int32_t columna, const TVector2D& punto,
                              TVector2D* ajustado) const {
    const CFilaFormacion& laFila = filas[fila];
    const int32_t n = laFila.DarNumPosiciones();
    const bool desordenada = (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0;
    // Slots of the left half slide towards the row's far end, the others towards its start.
    const TVector2D meta = desordenada            ? DarPosicion2D()
                           : columna < n / 2.0f ? laFila.DarPosiciones()[n - 1]
                                                  : laFila.DarPosiciones()[0];
    const TVector2D paso = Unitario(meta.Diferencia(punto)).Escalar(kPasoAjuste);
    if (paso.x == 0.0f && paso.z == 0.0f) {
        return false;
    }
    for (TVector2D q = punto.Sumar(paso); paso.ProductoEscalar(meta.Diferencia(q)) >= 0.0f;
         q = q.Sumar(paso)) {
        if (DarMapa()->EsPuntoTransitable(q, kMascaraAjusteCasilla, kMascaraAjusteTerreno,
                                          false)) {
            *ajustado = q;
            return true;
        }
    }
    return false;
}

bool CTropa::EsTerrenoVedado(const TVector2D& punto, uint32_t celda, uint32_t celdaTropa) const {
    const uint32_t terreno = DarTipoTerreno(celda);
    const uint32_t terrenoTropa = DarTipoTerreno(celdaTropa);
    if (terreno == kTerrenoBosqueOAgua && !EsPuntoTransitableTropa(punto)) {
        return true;
    }
    if ((flags & FLAG_TROPA_EN_FORMACION) == 0 || idMaquina != -1 || EsVoladora()) {
        return false;
    }
    const bool marcado = ((1u << terreno) & kMascaraTerrenosMarcha) != 0;
    const bool marcadoTropa = ((1u << terrenoTropa) & kMascaraTerrenosMarcha) != 0;
    if (marcado == marcadoTropa || terreno == terrenoTropa) {
        return false;
    }
    // A troop marching into such ground keeps its slots on it.
    const TVector2D* destino = movimiento && movimiento->DarEstado() != MOVIMIENTO_PARADO
                                   ? movimiento->DarDestino()
                                   : nullptr;
    if (!destino) {
        return true;
    }
    TVector2D celdaDestino = *destino;
    DarMapa()->AjustarPunto(&celdaDestino);
    const uint32_t palabraDestino =
        DarMapa()->DarCasilla(static_cast<int>(celdaDestino.x), static_cast<int>(celdaDestino.z))
            .palabra[0];
    return DarTipoTerreno(palabraDestino) != terrenoTropa;
}

bool CTropa::EsPuntoTransitableTropa(const TVector2D& punto) const {
    const uint32_t casillas = movimiento ? movimiento->DarMascaraCasillas() : 0;
    const uint32_t terrenos = movimiento ? movimiento->DarMascaraTerrenos() : 0;
    return DarMapa()->EsPuntoTransitable(punto, casillas, terrenos, false);
}

TVector2D CTropa::AcercarAReferencia(const TVector2D& punto) const {
    const TVector2D referencia = DarPosicion2D();
    const TVector2D paso = Unitario(referencia.Diferencia(punto)).Escalar(kPasoAjuste);
    const uint32_t terrenoTropa = DarTipoTerreno(
        DarMapa()->DarCasilla(static_cast<int>(referencia.x), static_cast<int>(referencia.z))
            .palabra[0]);
    TVector2D q = punto;
    while (paso.ProductoEscalar(referencia.Diferencia(q)) > 0.0f) {
        q = q.Sumar(paso);
        TVector2D dentro = q;
        DarMapa()->AjustarPunto(&dentro);
        const bool enMapa = dentro.x == q.x && dentro.z == q.z;
        if (enMapa && EsPuntoTransitableTropa(q) &&
            DarTipoTerreno(DarMapa()->DarCasilla(static_cast<int>(q.x), static_cast<int>(q.z))
                               .palabra[0]) == terrenoTropa) {
            return q;
        }
    }
    return q;
}

// Where the line from the reference point to the slot leaves the gate section: its first crossed
// edge; the slot itself when it crosses none.
TVector2D CTropa::SalirDeMurallaPuerta(const TVector2D& punto) const {
    const CMuralla* muralla = movimiento->DarMuralla();
    const TVector2D a = DarPosicion2D();
    const TVector2D d = punto.Diferencia(a);
    for (int i = 0; i < 4; i++) {
        const TVector3& e0 = muralla->esquinas[i];
        const TVector3& e1 = muralla->esquinas[(i + 1) % 4];
        const TVector2D b = CrearVector2D(e0.x, e0.z);
        const TVector2D lado = CrearVector2D(e1.x - e0.x, e1.z - e0.z);
        const float denominador = d.ProductoCruzado(lado);
        if (std::fabs(denominador) < 1e-9f) {
            continue;
        }
        const TVector2D ab = b.Diferencia(a);
        const float t = ab.ProductoCruzado(lado) / denominador;
        const float u = ab.ProductoCruzado(d) / denominador;
        if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) {
            return a.Sumar(d.Escalar(t));
        }
    }
    return punto;
}

TVector2D CTropa::ComprobarLineaPuesto(const TVector2D& punto) const {
    TCasilla c;
    TCasilla destino;
    bool libre = CasillaDePunto(DarPosicion2D(), &c) && CasillaDePunto(punto, &destino);
    if (libre) {
        RecorrerCasillasRecta(&c, destino, [&](const TCasilla& casilla, bool) {
            libre = LineaPuestoCruza(casilla);
            return libre;
        });
        libre = libre && LineaPuestoCruza(c);
    }
    // Nor can a soldier walk into a fortress its side may not enter.
    const bool vedada = CMovimiento::ClasificarTramo(DarPosicion2D(), -1, punto, -1, DarMapa(),
                                                     civilizacion) == TRAMO_IMPOSIBLE;
    return libre && !vedada ? punto : DarPosicion2D();
}

// A gate that stands open, or lies broken, lets troops through its cells; a closed one, any other
// gate-marked cell and a steep slope stop the line to a slot.
bool CTropa::LineaPuestoCruza(const TCasilla& casilla) const {
    const CMapaLogico* mapa = DarMapa();
    if (mapa->EsCasillaTransitable(casilla.x, casilla.y, kCasillaCortaLinea, 0, false)) {
        return true;
    }
    if (!mapa->ContieneCasilla(casilla.x, casilla.y)) {
        return false;
    }
    const uint32_t palabra = mapa->DarPalabra(casilla.x, casilla.y, false);
    if ((palabra & (FLAG_NOPASABLE | kCasillaCortaLinea)) != FLAG_PUERTA) {
        return false;
    }
    const CPuerta* puerta = mapa->DarPuertaEnPunto(
        CrearVector2D(static_cast<float>(casilla.x) + 0.5f, static_cast<float>(casilla.y) + 0.5f));
    return puerta && (puerta->EstaAbierta() || puerta->DarVida() <= 0);
}

// The point a blocked slot was moved to is a place the soldier can walk to: the slide along a
// row may cross a wall's foot into a fortress, and a row's centre may lie on the wall itself.
// A soldier sent to such a place would never reach it and its troop would never finish
// forming; it stands at the troop's own point instead, which the troop reached.
TVector2D CTropa::PuestoAlcanzable(const TVector2D& punto, uint32_t celdaTropa) const {
    const CMapaLogico* mapa = DarMapa();
    if (!mapa->EsPuntoTransitable(punto, kMascaraAjusteCasilla, kMascaraAjusteTerreno, false)) {
        return DarPosicion2D();
    }
    const uint32_t celda =
        mapa->DarCasilla(static_cast<int>(punto.x), static_cast<int>(punto.z)).palabra[0];
    return ((celda ^ celdaTropa) & kCasillaLinea) != 0 ? ComprobarLineaPuesto(punto) : punto;
}

namespace {

// A bridge's deck is its own test; any other structure its outline.
bool EstructuraContiene(const CEstructura* estructura, const TVector2D& punto) {
    const auto* puente = dynamic_cast<const CPuente*>(estructura);
    return puente ? puente->ContienePunto(punto) : estructura->ContienePunto(punto);
}

}  // namespace

void CTropa::DarPosicionEnEstructura(TVector2D* punto, const CEstructura* estructura,
                                     int32_t fila, int32_t columna) const {
    const TVector2D centro = estructura->DarPosicion2D();
    const float angulo = estructura->DarAngulo();
    TVector2D local = DarPosicionFormacion(fila, columna, false).Diferencia(centro).Rotar(-angulo);
    // Along the structure's depth towards it, never past its middle line; each step is counted
    // from the start so that rounding does not add up.
    const float inicio = local.z;
    const float paso = inicio > 0.0f ? -kPasoEstructura : kPasoEstructura;
    const int32_t pasos =
        static_cast<int32_t>(std::min(std::fabs(inicio) / kPasoEstructura, kPasosEstructura));
    for (int32_t k = 1; k <= pasos &&
                        !EstructuraContiene(estructura, centro.Sumar(local.Rotar(angulo))) &&
                        std::fabs(local.z) >= kPasoEstructura;
         k++) {
        local.z = inicio + static_cast<float>(k) * paso;
    }
    *punto = centro.Sumar(local.Rotar(angulo));
}

// A troop standing on a wall: the walkway it needs on either side of its point, and its rows laid
// across the walkway's segments, straight or arcs of a quarter circle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"

namespace {

constexpr float kMedioPi = 1.5707963f;
constexpr float kCuartoPi = 0.7853981f;
// The placement walk tells the ends of a segment apart within this; the row layout finds the
// neighbouring entry of its list within the looser one.
constexpr float kMismoExtremo = 1e-6f;
constexpr float kExtremoVecino = 0.001f;
// How much further than its shortfall the start point moves away from a short side.
constexpr float kHolguraPaseo = 0.1f;
// A segment is straight (0) or an arc.
constexpr int32_t kSegmentoArco = 1;

bool EsArco(const CSegmentoMuralla* s) { return s->tipo == kSegmentoArco; }
float Radio(const CSegmentoMuralla* s) { return s->valores[1]; }

// Arcs are measured as angle times radius everywhere: the walk, the room check and the rows.
float Longitud(const CSegmentoMuralla* s) {
    return EsArco(s) ? Radio(s) * kMedioPi : s->valores[0];
}

bool TocaExtremo(const CSegmentoMuralla* s, const TVector2D& p, float tolerancia) {
    return MismoPunto(s->extremoA, p, tolerancia) || MismoPunto(s->extremoB, p, tolerancia);
}

TVector2D OtroExtremo(const CSegmentoMuralla* s, const TVector2D& p) {
    return MismoPunto(s->extremoA, p, kMismoExtremo) ? s->extremoB : s->extremoA;
}

bool UnidoEnAmbos(const CSegmentoMuralla* s) {
    return s->segmentosEnA.DarNumElementos() > 0 && s->segmentosEnB.DarNumElementos() > 0;
}

// The arc's point at the angle, counted from the end opposite the one it walks to.
TVector2D PuntoArco(const CSegmentoMuralla* s, const TVector2D& destino, float angulo) {
    if (!MismoPunto(destino, s->extremoA, kMismoExtremo)) {
        return s->RotarAlrededor(angulo);
    }
    const TVector2D d = s->extremoB.Diferencia(s->pivote);
    const float c = std::cos(-angulo);
    const float n = std::sin(-angulo);
    return CrearVector2D(s->pivote.x + c * d.x - n * d.z, s->pivote.z + n * d.x + c * d.z);
}

// The forward offset of a row: the same for all its slots.
float Desplazamiento(const CFilaFormacion* fila) {
    return fila && fila->DarNumPosiciones() > 0 ? fila->DarDesplazamientos()[0].x : 0.0f;
}

// One side of the placement walk: the segment it stands on and the end it walks from.
struct TLadoColocacion {
    float necesidad = 0.0f;
    float restante = 0.0f;
    TVector2D extremo;
    CSegmentoMuralla* segmento = nullptr;
    bool alFinal = false;
};

}  // namespace

// One side of the row layout walking along the list of segments.
struct CTropa::TLadoPaseo {
    const std::vector<CSegmentoMuralla*>* lista = nullptr;
    int32_t entrada = -1;     // -1: no walkway left
    int32_t anterior = -1;    // the entry it came from
    TVector2D punto;          // where it stands
    TVector2D destino;        // the end of its segment it walks to
    TVector2D direccion;      // along a straight segment
    float angulo = 0.0f;      // along an arc, from the end opposite destino
    float avance = 0.0f;      // how far the next row lies
};

// The rows laid so far, front to back: their slot points and the segment each stands on.
struct CTropa::TTendido {
    std::vector<std::vector<TVector2D>> puestos;
    std::vector<CSegmentoMuralla*> segmentos;
};

namespace {

// A side standing at the point of the entry, walking to its later end (towards the list's tail)
// or to its earlier end.
CTropa::TLadoPaseo LadoEnPaseo(const std::vector<CSegmentoMuralla*>& lista, int32_t entrada,
                               const TVector2D& punto, bool haciaDelante) {
    const CSegmentoMuralla* s = lista[entrada];
    const int32_t n = static_cast<int32_t>(lista.size());
    // The later end leads on to the next entry; without one, the earlier end to the previous.
    TVector2D posterior = s->extremoB;
    if (entrada + 1 < n) {
        posterior = TocaExtremo(lista[entrada + 1], s->extremoA, kExtremoVecino) ? s->extremoA
                                                                                : s->extremoB;
    } else if (entrada > 0) {
        posterior = TocaExtremo(lista[entrada - 1], s->extremoA, kExtremoVecino) ? s->extremoB
                                                                                : s->extremoA;
    }
    const TVector2D anterior = OtroExtremo(s, posterior);
    CTropa::TLadoPaseo lado;
    lado.lista = &lista;
    lado.entrada = entrada;
    lado.punto = punto;
    lado.destino = haciaDelante ? posterior : anterior;
    TVector2D haciaPosterior = Unitario(posterior.Diferencia(punto));
    if (!MismoPunto(punto, anterior, kExtremoVecino)) {
        haciaPosterior = Unitario(punto.Diferencia(anterior));
    }
    lado.direccion = haciaDelante ? haciaPosterior : haciaPosterior.Escalar(-1.0f);
    if (EsArco(s)) {
        const TVector2D desde = OtroExtremo(s, lado.destino).Diferencia(s->pivote);
        const TVector2D hasta = punto.Diferencia(s->pivote);
        const float producto = desde.Modulo() * hasta.Modulo();
        lado.angulo = producto < 1e-6f
                          ? 0.0f
                          : std::acos(std::clamp(desde.ProductoEscalar(hasta) / producto, -1.0f,
                                                 1.0f));
    }
    return lado;
}

// Where the rows are laid from: the point's foot on a straight entry, an arc's middle.
CTropa::TLadoPaseo PartidaEnPaseo(const std::vector<CSegmentoMuralla*>& lista, int32_t entrada,
                                  const TVector2D& punto) {
    const CSegmentoMuralla* s = lista[entrada];
    const TVector2D inicio = EsArco(s) ? s->RotarAlrededor(kCuartoPi) : s->DarPuntoCercano(punto);
    return LadoEnPaseo(lista, entrada, inicio, true);
}

// At the end of its entry the side goes on to the neighbouring entry that touches that end (not
// back to the one it came from); none when the walkway ends.
void SeguirPaseo(CTropa::TLadoPaseo* lado) {
    const std::vector<CSegmentoMuralla*>& lista = *lado->lista;
    const int32_t n = static_cast<int32_t>(lista.size());
    int32_t siguiente = -1;
    for (int32_t candidata : {lado->entrada + 1, lado->entrada - 1}) {
        if (siguiente == -1 && candidata >= 0 && candidata < n && candidata != lado->anterior &&
            TocaExtremo(lista[candidata], lado->punto, kExtremoVecino)) {
            siguiente = candidata;
        }
    }
    lado->anterior = lado->entrada;
    lado->entrada = siguiente;
    if (siguiente == -1) {
        return;
    }
    const CSegmentoMuralla* s = lista[siguiente];
    const bool aEsLlegada = s->extremoA.Diferencia(lado->punto).ModuloCuadrado() <=
                            s->extremoB.Diferencia(lado->punto).ModuloCuadrado();
    lado->destino = aEsLlegada ? s->extremoB : s->extremoA;
    lado->direccion = Unitario(lado->destino.Diferencia(lado->punto));
    lado->angulo = 0.0f;
}

// The side walks its advance along the walkway; what it could not walk, 0 when it arrived.
float AvanzarEnPaseo(CTropa::TLadoPaseo* lado) {
    float resto = lado->avance;
    const int32_t pasos = static_cast<int32_t>(lado->lista->size()) + 1;
    for (int32_t paso = 0; paso < pasos && lado->entrada >= 0; paso++) {
        const CSegmentoMuralla* s = (*lado->lista)[lado->entrada];
        if (!EsArco(s)) {
            const TVector2D candidato = lado->punto.Sumar(lado->direccion.Escalar(resto));
            if (lado->destino.Diferencia(candidato).ProductoEscalar(lado->direccion) > 0.0f) {
                lado->punto = candidato;
                return 0.0f;
            }
            resto = lado->destino.Diferencia(candidato).Modulo();
        } else if (Radio(s) > 1e-6f) {
            const float angulo = lado->angulo + resto / Radio(s);
            if (angulo >= 0.0f && angulo < kMedioPi) {
                lado->angulo = angulo;
                lado->punto = PuntoArco(s, lado->destino, angulo);
                return 0.0f;
            }
            resto = (angulo >= kMedioPi ? angulo - kMedioPi : -angulo) * Radio(s);
        }
        lado->punto = lado->destino;
        SeguirPaseo(lado);
    }
    return resto;
}

}  // namespace

void CTropa::ColocarEnMuralla(const TVector2D& punto, CMuralla* muralla) {
    const int32_t filasMuralla = FilasEnMuralla();
    if (numUnidadesFormacion == 0 || !tipo || !muralla || muralla->segmentos.DarNumElementos() == 0) {
        return;
    }
    const CDefFormacion* def = tipo->DarFormacionMuralla();
    const float fondo = static_cast<float>(filasMuralla) * (def ? def->amplitudF : 0.0f);
    CSegmentoMuralla* inicio = SegmentoInicial(*muralla);
    TLadoColocacion atras{fondo * 0.5f, 0.0f, inicio->extremoA, inicio, false};
    TLadoColocacion delante{fondo * 0.5f, 0.0f, inicio->extremoB, inicio, true};
    if (EsArco(inicio)) {
        atras.restante = delante.restante = Radio(inicio) * kCuartoPi;
    } else {
        const TVector2D pie = inicio->DarPuntoCercano(punto);
        atras.restante = pie.Diferencia(inicio->extremoA).Modulo();
        delante.restante = pie.Diferencia(inicio->extremoB).Modulo();
    }
    CLista<CSegmentoMuralla*> usados;
    if (!usados.Anyadir(inicio)) {
        return;
    }
    int32_t posicionInicio = 0;
    bool movido = true;
    // Rounds until both sides have their walkway, or neither side could move on.
    while ((atras.necesidad > 0.0f || delante.necesidad > 0.0f) && movido) {
        movido = false;
        for (TLadoColocacion* lado : {&atras, &delante}) {
            TLadoColocacion* otro = lado == &atras ? &delante : &atras;
            if (lado->necesidad == 0.0f) {
                continue;
            }
            const int32_t antes = usados.DarNumElementos();
            const float falta = AvanzarEnSegmento(&lado->necesidad, &lado->restante, &lado->extremo,
                                                  &lado->segmento, &usados, lado->alFinal);
            otro->necesidad += falta;
            movido = movido || falta == 0.0f;
            if (!lado->alFinal && usados.DarNumElementos() > antes) {
                posicionInicio++;
            }
        }
    }
    auto* nodo = usados.DarCabeza();
    for (int32_t i = 0; i < posicionInicio; i++) {
        nodo = nodo->siguiente;
    }
    if (movimiento) {
        movimiento->PonerMuralla(nodo->elemento->muralla);
    }
    Colocar(punto, false);
    DistribuirFilasEnMuralla(punto, usados, posicionInicio);
    ActualizarEsquinas();
}

int32_t CTropa::FilasEnMuralla() const {
    const CDefFormacion* def = tipo ? tipo->DarFormacionMuralla() : nullptr;
    const int32_t columnas = def ? def->EvaluarFuncion(numUnidadesFormacion) : 0;
    return columnas > 0 ? (numUnidadesFormacion + columnas - 1) / columnas : 0;
}

CSegmentoMuralla* CTropa::SegmentoInicial(const CMuralla& muralla) {
    CSegmentoMuralla* mayor = nullptr;
    for (int i = 0; i < muralla.segmentos.DarNumElementos(); i++) {
        CSegmentoMuralla* s = muralla.segmentos[i];
        if (EsArco(s)) {
            return s;
        }
        if (!mayor || s->valores[0] > mayor->valores[0]) {
            mayor = s;
        }
    }
    return mayor;
}

float CTropa::AvanzarEnSegmento(float* necesidad, float* restante, TVector2D* extremo,
                                CSegmentoMuralla** segmento, CLista<CSegmentoMuralla*>* usados,
                                bool alFinal) {
    const float falta = *necesidad - *restante;
    // A side that ran out keeps nothing left, so a shortfall passed back to it does not grow.
    *restante = std::max(*restante - *necesidad, 0.0f);
    if (falta <= 0.0f) {
        *necesidad = 0.0f;
        return 0.0f;
    }
    *necesidad = falta;
    const CSegmentoMuralla* actual = *segmento;
    const auto& unidos = MismoPunto(*extremo, actual->extremoA, kMismoExtremo) ? actual->segmentosEnA
                                                                           : actual->segmentosEnB;
    CSegmentoMuralla* elegido = nullptr;
    for (int i = 0; i < unidos.DarNumElementos() && !elegido; i++) {
        if (!EsArco(unidos[i]) && Longitud(unidos[i]) >= falta) {
            elegido = unidos[i];
        }
    }
    for (int i = unidos.DarNumElementos() - 1; i >= 0 && !elegido; i--) {
        elegido = UnidoEnAmbos(unidos[i]) ? unidos[i] : nullptr;
    }
    if (!elegido && unidos.DarNumElementos() > 0) {
        elegido = unidos[0];
    }
    if (elegido) {
        if (!(alFinal ? usados->Anyadir(elegido)
                      : usados->InsertarAntes(elegido, usados->DarCabeza()))) {
            *necesidad = 0.0f;
            return falta;
        }
        *extremo = OtroExtremo(elegido, *extremo);
        *segmento = elegido;
        *restante = Longitud(elegido);
        return 0.0f;
    }
    // A dead end: the side goes on past the segment's other end, on a segment of the same section
    // that takes the place of the list's first entry.
    const TVector2D otroExtremo = OtroExtremo(actual, *extremo);
    const CMuralla* muralla = actual->muralla;
    for (int i = 0; muralla && i < muralla->segmentos.DarNumElementos(); i++) {
        CSegmentoMuralla* s = muralla->segmentos[i];
        if (s != actual && TocaExtremo(s, otroExtremo, kMismoExtremo) &&
            (Longitud(s) >= falta || UnidoEnAmbos(s))) {
            usados->DarCabeza()->elemento = s;
            *extremo = OtroExtremo(s, otroExtremo);
            *segmento = s;
            *restante = Longitud(s);
            return 0.0f;
        }
    }
    *necesidad = 0.0f;
    return falta;
}

void CTropa::DistribuirFilasEnMuralla(const TVector2D& punto,
                                      const CLista<CSegmentoMuralla*>& usados,
                                      int32_t posicionInicio) {
    std::vector<CSegmentoMuralla*> lista;
    for (const auto* nodo = usados.DarCabeza(); nodo; nodo = nodo->siguiente) {
        lista.push_back(nodo->elemento);
    }
    if (posicionInicio < 0 || posicionInicio >= static_cast<int32_t>(lista.size())) {
        return;
    }
    const int32_t filasMuralla = FilasEnMuralla();
    const int32_t porColocar = filasMuralla > 0 ? std::min(numFilas, filasMuralla) : numFilas;
    TLadoPaseo partida = PartidaEnPaseo(lista, posicionInicio, punto);
    HacerSitioEnPaseo(&partida);
    const CMuralla* muralla = lista[partida.entrada]->muralla;
    PonerPosicion(CrearVector3(partida.punto.x, muralla ? muralla->alturaPaseo : 0.0f,
                               partida.punto.z),
                  false, -1, false);
    // The rows either side of the reference point: the low side lays them forwards from b, the
    // high side backwards from f.
    int32_t b = 0;
    int32_t f = 0;
    if (filaDelante >= 0 && filaDelante < numFilas - 1) {
        const bool ambasDelante = Desplazamiento(&filas[filaDelante]) > 0.0f &&
                                  Desplazamiento(&filas[filaDelante + 1]) > 0.0f;
        b = ambasDelante ? filaDelante - 1 : filaDelante;
        f = b + 1;
    }
    TTendido tendido;
    TLadoPaseo bajo = LadoEnPaseo(lista, partida.entrada, partida.punto, true);
    bajo.avance = b >= 0 && b < numFilas ? std::fabs(Desplazamiento(&filas[b])) : 0.0f;
    int32_t faltan = 0;
    for (int32_t fila = b; fila >= 0 && static_cast<int32_t>(tendido.puestos.size()) < porColocar;
         fila--) {
        if (!ColocarFilaEnSegmento(&bajo, &tendido, true, fila)) {
            faltan = fila + 1;
            break;
        }
    }
    TLadoPaseo alto = LadoEnPaseo(lista, partida.entrada, partida.punto, false);
    if (f == b) {
        // One central row, laid by the low side: the high side only walks past it.
        alto.avance = std::fabs(Desplazamiento(&filas[f]));
        (void)AvanzarEnPaseo(&alto);
        alto.avance = AvanceTrasFila(f, false);
        f++;
    } else {
        alto.avance = f < numFilas ? std::fabs(Desplazamiento(&filas[f])) : 0.0f;
    }
    // Rows the low side had no walkway for are laid on by the high side, after the last row.
    for (int32_t fila = f; fila < numFilas + faltan &&
                           static_cast<int32_t>(tendido.puestos.size()) < porColocar;
         fila++) {
        if (!ColocarFilaEnSegmento(&alto, &tendido, false, std::min(fila, numFilas - 1))) {
            break;
        }
    }
    TomarFilasTendidas(tendido);
    AsignarPuestos();
}

void CTropa::TomarFilasTendidas(const TTendido& tendido) {
    const int32_t tendidas = static_cast<int32_t>(tendido.puestos.size());
    for (int32_t i = 0; i < numFilas; i++) {
        CFilaFormacion& fila = filas[i];
        TVector2D* puntos = fila.DarPosiciones();
        for (int32_t c = 0; c < fila.DarNumPosiciones(); c++) {
            // A row the walkway had no room for keeps its slots at the reference point.
            const std::vector<TVector2D>* suyos = i < tendidas ? &tendido.puestos[i] : nullptr;
            puntos[c] = !suyos || suyos->empty()
                            ? DarPosicion2D()
                            : (*suyos)[std::min<size_t>(c, suyos->size() - 1)];
        }
        fila.PonerUnionMuralla(i < tendidas ? tendido.segmentos[i] : nullptr);
    }
}

void CTropa::HacerSitioEnPaseo(TLadoPaseo* partida) const {
    const std::vector<CSegmentoMuralla*>& lista = *partida->lista;
    // Each side gets room for its outer row; a short side pushes the start point the other way.
    // Two pushes at most: a walkway short on both sides stays as it is.
    for (int intento = 0; intento < 2 && numFilas > 0; intento++) {
        TLadoPaseo delante = LadoEnPaseo(lista, partida->entrada, partida->punto, true);
        delante.avance = std::fabs(Desplazamiento(&filas[0]));
        TLadoPaseo detras = LadoEnPaseo(lista, partida->entrada, partida->punto, false);
        detras.avance = std::fabs(Desplazamiento(&filas[numFilas - 1]));
        const float faltaDelante = AvanzarEnPaseo(&delante);
        const float faltaDetras = AvanzarEnPaseo(&detras);
        if ((faltaDelante > 0.0f) == (faltaDetras > 0.0f)) {
            return;
        }
        TLadoPaseo huida = LadoEnPaseo(lista, partida->entrada, partida->punto, faltaDetras > 0.0f);
        huida.avance = std::max(faltaDelante, faltaDetras) + kHolguraPaseo;
        (void)AvanzarEnPaseo(&huida);
        if (huida.entrada < 0) {
            return;
        }
        *partida = LadoEnPaseo(lista, huida.entrada, huida.punto, true);
    }
}

float CTropa::AvanceTrasFila(int32_t fila, bool haciaAtras) const {
    const int32_t siguiente = haciaAtras ? fila - 1 : fila + 1;
    if (siguiente >= 0 && siguiente < numFilas) {
        return std::fabs(Desplazamiento(&filas[fila]) - Desplazamiento(&filas[siguiente]));
    }
    // Past the last row (a row the other side had no room for) the formation's spacing holds.
    const CDefFormacion* def = tipo ? tipo->DarFormacionMuralla() : nullptr;
    return def ? def->amplitudF : 0.0f;
}

bool CTropa::ColocarFilaEnSegmento(TLadoPaseo* lado, TTendido* tendido, bool haciaAtras,
                                   int32_t fila) {
    if (AvanzarEnPaseo(lado) > 0.0f || lado->entrada < 0) {
        return false;
    }
    CSegmentoMuralla* s = (*lado->lista)[lado->entrada];
    const TVector2D p = lado->punto;
    TVector2D travesia;
    if (EsArco(s)) {
        travesia = Unitario(p.Diferencia(s->pivote));
    } else {
        travesia = s->extremoA.z == s->extremoB.z ? CrearVector2D(0.0f, -1.0f)
                                                   : CrearVector2D(-1.0f, 0.0f);
    }
    const CFilaFormacion& laFila = filas[fila];
    const TVector2D* relativas = laFila.DarDesplazamientos();
    std::vector<TVector2D> puestos;
    if (laFila.DarNumPosiciones() > 0) {
        puestos.push_back(p.Sumar(travesia.Escalar(relativas[0].z)));
        const TVector2D hacia = Unitario(p.Diferencia(puestos[0]));
        for (int32_t c = 1; c < laFila.DarNumPosiciones(); c++) {
            const float paso = std::fabs(relativas[c].z - relativas[c - 1].z);
            puestos.push_back(puestos.back().Sumar(hacia.Escalar(paso)));
        }
    }
    lado->avance = AvanceTrasFila(fila, haciaAtras);
    if (haciaAtras) {
        tendido->puestos.insert(tendido->puestos.begin(), std::move(puestos));
        tendido->segmentos.insert(tendido->segmentos.begin(), s);
    } else {
        tendido->puestos.push_back(std::move(puestos));
        tendido->segmentos.push_back(s);
    }
    return true;
}

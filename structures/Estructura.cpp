// The structure's life (construction, placing, release), its footprint on the logic map and the
// questions about its shape and its links.
#include "structures/Estructura.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/Geometria.h"
#include "base/Plano.h"
#include "base/Texto.h"
#include "defs/Definiciones.h"
#include "defs/DefVisual.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/presentation/EmisorEstructura.h"
#include "world/IEscenarioVisual.h"
#include "structures/Ocupacion.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Blocks of the picking-triangle pool.
constexpr int kBloquePoolEstructura = 4096;
// How far past the walk-around box the approach point stands.
constexpr float kMargenRodeo = 0.1f;
// Below this length a direction cannot be normalised, and DarPosicion answers with the centre.
constexpr float kLongitudMinima = 1e-6f;

void CrearVacio(CVectorDinamico<TVector3>* vector, int capacidad) {
    // An array of capacity 0 takes no block, so only a real capacity can fail; a failed one is
    // left empty and grows on first use.
    (void)vector->Init(capacidad, kPasoVectorDinamico);
}

template <class T>
void Vaciar(CVectorDinamico<T>* vector) {
    (void)vector->Init(0, kPasoVectorDinamico);  // an empty array takes no block
}

// Zero counts as positive, so the result is 1 or -1 and can be used as a factor.
float Signo(float valor) { return valor < 0.0f ? -1.0f : 1.0f; }

}  // namespace

CEstructura::CEstructura() {
    CrearVacio(&contorno, 0);
    Vaciar(&contornoPantalla);
    Vaciar(&triangulos);
    Vaciar(&casillas);
    Vaciar(&casillasBorde);
    atacantes.Init();
}

CEstructura::~CEstructura() {
    // End returns at once when the structure is not initialised, so the pool and the grids are
    // released here as well, whatever it did. The call is qualified because a destructor cannot
    // reach a derived class's override.
    CEstructura::End();
    pool.Liberar();
    palabras0.Liberar();
    palabras1.Liberar();
    texelesSombra.Liberar();
    atacantes.Init();
}

// --- life ---

int CEstructura::Init(CMundo* nuevoMundo) {
    // An earlier life is ended before anything is reset, because End still needs the old world,
    // definition, angle and saved words to take the footprint off the map.
    if (EstaInicializado()) {
        End();
    }
    CEnte::Init(nuevoMundo);
    PonerTipo(TIPO_EA);
    ticks = 0;
    estado = 0;
    presentacion = kPresentacionOlvidada;
    palabraLimpia = 0;
    animando = 0;
    vida = 0;
    fuego = 0;
    numTrabajadores = 0;
    idObstaculo = -1;
    idEnlazada = -1;
    idAndamioReemplazado = -1;
    efectoFuego = TManejadorEfecto{};
    relojAnimacion = relojMostrado = duracionAnimacion = 0;
    varianteTextura = 0;
    velocidadAnimacion = 1.0f;
    tipoEstructura = ATACABLE;
    nombreEstructura[0] = '\0';
    nombreLegible[0] = u'\0';
    geometria[0] = '\0';
    animacion[0] = '\0';
    mostrado = 0;
    modelo.Init(nullptr);
    return ReiniciarMiembros();
}

// The order of the steps matters: the angle and position come first because the outline, the
// centre and the points are turned by one and placed by the other. The outline must exist before
// the triangles and the cells, which are built from it, and the map is stamped once the shape is
// ready.
int CEstructura::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                      const char* nombre, CMundo* nuevoMundo, bool cargarModelo) {
    int resultado = Init(nuevoMundo);
    if (resultado == 0) {
        definicion = nombreDefinicion ? BuscarDefEstructura(nombreDefinicion) : nullptr;
        resultado = definicion ? 0 : 1;
    }
    if (resultado != 0) {
        ActualizarVisibilidad();
        return resultado;
    }
    defVisual = BuscarDefVisual(definicion->representacion);
    if (defVisual) {
        offsetVisual[0] = defVisual->offset[0];
        offsetVisual[1] = defVisual->offset[1];
    }
    vida = definicion->vida;
    // The point as given is kept apart from the entity's position, which also takes the turned
    // visual offset. With heading 0, x at 10 and an offset of 1, the entity stands at 11 while the
    // outline and the stamped grid stay around 10.
    colocacion = posicion;
    PonerAngulo(angulo);
    const TVector2D offset = Girar(offsetVisual[0], offsetVisual[1]);
    PonerPosicion3D(CrearVector3(posicion.x + offset.x, posicion.y, posicion.z + offset.z));
    CopiarTextoCortado(nombreEstructura, sizeof nombreEstructura, nombre ? nombre : "");
    CrearModelo(cargarModelo, false);
    PrepararModelo();
    CalcularContorno();
    CrearTriangulos();
    CalcularCasillas();
    CalcularCentro();
    // Null takes the local points of the definition; they are turned and dropped onto the terrain.
    PonerPuntoEntrada(nullptr);
    PonerPuntoSalida(nullptr);
    PonerPuntoAnexo(nullptr);
    // A scaffold is placed without stamping its cells or listing its border, so it leaves the
    // ground under it as it was.
    if (!EsAndamio()) {
        tipoEstructura = ATACABLE;
        MarcarEnMapa();
        MarcarCasillasBorde(definicion->casillas);
    }
    if (DarMapa()) {
        DarMapa()->AnyadirEstructuraASector(this);
    }
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    ActualizarVisibilidad();
    return 0;
}

int CEstructura::ReiniciarMiembros() {
    CrearVacio(&contorno, kPasoVectorDinamico);
    Vaciar(&contornoPantalla);
    Vaciar(&triangulos);
    Vaciar(&casillas);
    // A failure of the pool is held back until the links, ids and points below are reset, so a
    // failed start does not leave values of an earlier life behind.
    const int resultadoPool = pool.Init(kBloquePoolEstructura, true);
    if (resultadoPool == 0) {
        Vaciar(&casillasBorde);
        atacantes.Init();
        palabras0.Liberar();
        palabras1.Liberar();
        for (TVistaEstructura& vista : vistas) {
            vista = TVistaEstructura{};
            vista.idDuenyo = 0;
        }
    }
    centro = TVector2D{};
    // The occupation is owned by the structure, so it is deleted before the pointer is cleared;
    // deleting null does nothing.
    delete ocupacion;
    ocupacion = nullptr;
    idModelo = -1;
    definicion = nullptr;
    defVisual = nullptr;
    puntoEntrada = puntoSalida = puntoAnexo = colocacion = TVector3{};
    offsetVisual[0] = offsetVisual[1] = 0.0f;
    if (resultadoPool != 0) {
        return resultadoPool;
    }
    // Without exceptions from new, a lack of memory becomes the result 1 and reaches the caller
    // through Init.
    auto* emisor = new (std::nothrow) CEmisorEstructura;
    if (!emisor) {
        return 1;
    }
    PonerEmisor(emisor);
    emisor->AsignarDuenyo(this);
    return 0;
}

void CEstructura::End() {
    if (!EstaInicializado()) {
        return;
    }
    // The shadow and the stamp are undone first, before LiberarMiembros frees the shadow's texels
    // and CEnte::End closes the entity.
    BorrarSombra();
    DesmarcarDeMapa();
    if (IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr) {
        escenario->LiberarObjetoConMemoria(idModelo);
    }
    idModelo = -1;
    LiberarMiembros();
    ApagarEfectoFuego();
    Olvidar();
    QuitarDelMapa();
    delete ocupacion;
    ocupacion = nullptr;
    CEnte::End();
}

// The triangle array holds pointers into the pool, so ending it does not free the vertices. They
// stay with the pool until the destructor releases it or ReiniciarMiembros sets it up again.
void CEstructura::LiberarMiembros() {
    contorno.End();
    contornoPantalla.End();
    triangulos.End();
    casillas.End();
    casillasBorde.End();
    texelesSombra.Liberar();
    atacantes.Init();
}

void CEstructura::QuitarDelMapa() {
    if (DarMapa()) {
        DarMapa()->RetirarEstructura(this);
    }
}

// --- entity answers ---

const char* CEstructura::DarNombreTipo() const {
    return definicion && definicion->tipo ? definicion->tipo : "ESTRUCTURA_ATACABLE";
}

// The answer is cleared first, so a structure without a definition or without defences reports
// five zeros.
void CEstructura::DarExtension(TExtensionEnte* extension) const {
    *extension = TExtensionEnte{};
    if (definicion && definicion->defensas) {
        const TDanyo& d = *definicion->defensas;
        *extension = TExtensionEnte{{d.melee, d.proyectil, d.incendio, d.golpe, d.edificio}};
    }
}

// Replaces each defence by the bonus's percentage of it, cut to a whole number: a defence of 40
// with a bonus of 50 gives 20, and 100 leaves it at 40. Without a bonus record the defences stay
// as DarExtension gave them.
void CEstructura::DarDefensaConBonus(TExtensionEnte* defensa) const {
    DarExtension(defensa);
    if (!definicion || !definicion->bonusDefensa) {
        return;
    }
    const TDanyo& b = *definicion->bonusDefensa;
    const int32_t bonus[5] = {b.melee, b.proyectil, b.incendio, b.golpe, b.edificio};
    for (int i = 0; i < 5; i++) {
        defensa->valores[i] = static_cast<int32_t>(static_cast<float>(bonus[i]) * 0.01f *
                                                   static_cast<float>(defensa->valores[i]));
    }
}

// A plain structure answers with the neutral civilisation, and with none while it has no world.
// DarRaza goes through this method, so the two agree.
CCivilizacion* CEstructura::DarCivilizacion() const {
    return DarMundo() ? DarMundo()->DarCivilizacionNeutral() : nullptr;
}

const TDefRaza* CEstructura::DarRaza() const {
    const CCivilizacion* civilizacion = DarCivilizacion();
    return civilizacion ? civilizacion->DarRaza() : nullptr;
}

// Without a definition the current hit points are their own maximum, so the structure counts as
// undamaged.
int32_t CEstructura::DarVidaMaxima() const { return definicion ? definicion->vida : vida; }

void CEstructura::DarIcono(int32_t* textura, int32_t* x, int32_t* y,
                           bool pantallaPequenya) const {
    *textura = *x = *y = 0;
    if (!definicion) {
        return;
    }
    *textura = pantallaPequenya ? definicion->idTexPIcono : definicion->idTexIcono;
    const int32_t* coord = pantallaPequenya ? definicion->coordPIcono : definicion->coordIcono;
    *x = coord[0];
    *y = coord[1];
}

void CEstructura::DibujarDepuracionEstructura(IRenderContext* contexto) const {
    if (!contexto) {
        return;
    }
    for (int i = 0; i < triangulos.DarNumElementos(); i++) {
        contexto->DibujarPoligono3D(3, triangulos[i], 0x88aa55aa);
    }
    const TVector3& posicion = DarPosicion3D();
    contexto->DibujarLinea3D(posicion, puntoEntrada, 0xFF00FF00);
    contexto->DibujarLinea3D(posicion, puntoSalida, 0xFFFF0000);
    contexto->DibujarLinea3D(posicion, puntoAnexo, 0xFF808080);
    contexto->DibujarCirculo3D(posicion, 0.5f, TCuaternion{}, 0xFFFFFFFF);
}

// --- placing ---

TVector2D CEstructura::Girar(float x, float z) const {
    // Takes an offset from the definition's axes to the world's; the result still has to be added
    // to a position.
    return CrearVector2D(x, z).Rotar(DarAngulo());
}

void CEstructura::CalcularContorno() {
    CrearVacio(&contorno, kPasoVectorDinamico);
    if (!definicion) {
        return;
    }
    const CVectorDinamico<TPuntoSuperficie>& puntos = definicion->puntosSuperficie;
    for (int i = 0; i < puntos.DarNumElementos(); i++) {
        const TVector2D girado = Girar(puntos[i].x, puntos[i].z);
        // The outline starts from colocacion, not from the entity's position, so the visual offset
        // does not shift it. Each point's own height is added to the height of the surface.
        const TVector3 punto = CrearVector3(colocacion.x + girado.x,
                                            colocacion.y + definicion->altoSuperficie +
                                                puntos[i].y,
                                            colocacion.z + girado.z);
        // A failed insertion leaves a shorter outline, which its users allow for: ContienePunto
        // asks for at least 3 points and CrearTriangulos for 4.
        if (contorno.Insertar(punto, -1) != 0) {
            return;
        }
    }
}

// Lists every cell of the box around the outline, so a turned structure also counts cells at the
// corners that its outline does not cover.
void CEstructura::CalcularCasillas() {
    Vaciar(&casillas);
    rectangulo[0] = rectangulo[1] = rectangulo[2] = rectangulo[3] = 0;
    if (contorno.DarNumElementos() == 0) {
        return;
    }
    float minX = contorno[0].x, maxX = contorno[0].x, minZ = contorno[0].z, maxZ = contorno[0].z;
    for (int i = 1; i < contorno.DarNumElementos(); i++) {
        minX = std::fmin(minX, contorno[i].x);
        maxX = std::fmax(maxX, contorno[i].x);
        minZ = std::fmin(minZ, contorno[i].z);
        maxZ = std::fmax(maxZ, contorno[i].z);
    }
    // The rectangle holds the first cell's x and z, then the number of cells along each axis. The
    // extra cell covers a box that starts late in its first cell: from 2.9 to 5.1 the width rounds
    // up to 3, plus 1 is 4, so cells 2 to 5; without it cell 5 would be missing.
    rectangulo[0] = TruncarCoordenada(minX);
    rectangulo[1] = TruncarCoordenada(minZ);
    rectangulo[2] = TruncarCoordenada(std::ceil(maxX - minX)) + 1;
    rectangulo[3] = TruncarCoordenada(std::ceil(maxZ - minZ)) + 1;
    for (int i = 0; i < rectangulo[2]; i++) {
        for (int j = 0; j < rectangulo[3]; j++) {
            if (casillas.Insertar({rectangulo[0] + i, rectangulo[1] + j}, -1) != 0) {
                return;
            }
        }
    }
}

// The middle of the walk-around box is measured from the entity's position, visual offset
// included. DarPosicion works from this centre, so it has to be computed again when the structure
// moves or turns.
void CEstructura::CalcularCentro() {
    const TVector2D local = definicion ? Girar(definicion->centroRodeo[0], definicion->centroRodeo[1])
                                       : TVector2D{};
    centro = DarPosicion2D().Sumar(local);
}

// A given local point wins over the definition's. Its height is ignored either way: y is the
// terrain's height at the turned point, or 0 without a world.
TVector3 CEstructura::PuntoLocal(const float* defecto, const TVector3* local) const {
    const float x = local ? local->x : defecto[0];
    const float z = local ? local->z : defecto[2];
    const TVector2D punto = DarPosicion2D().Sumar(Girar(x, z));
    const float y = DarMundo() ? DarMundo()->DarAlturasTerreno().DarAltura(punto.x, punto.z) : 0.0f;
    return CrearVector3(punto.x, y, punto.z);
}

void CEstructura::PonerPuntoEntrada(const TVector3* local) {
    // Without a definition the zero offset puts the point on the entity's position; the exit and
    // annex points do the same.
    static const float kCero[3] = {0.0f, 0.0f, 0.0f};
    puntoEntrada = PuntoLocal(definicion ? definicion->puntoEntrada : kCero, local);
}

void CEstructura::PonerPuntoSalida(const TVector3* local) {
    static const float kCero[3] = {0.0f, 0.0f, 0.0f};
    puntoSalida = PuntoLocal(definicion ? definicion->puntoSalida : kCero, local);
}

void CEstructura::PonerPuntoAnexo(const TVector3* local) {
    static const float kCero[3] = {0.0f, 0.0f, 0.0f};
    puntoAnexo = PuntoLocal(definicion ? definicion->puntoAnexo : kCero, local);
}

void CEstructura::DarPuntoEntrada(TVector2D* punto) const {
    *punto = CrearVector2D(puntoEntrada.x, puntoEntrada.z);
}

void CEstructura::PonerNombreLegible(const char16_t* texto) {
    // Stops one character short of the limit so the closing zero has room. A null text leaves an
    // empty name.
    int i = 0;
    for (; texto && texto[i] != u'\0' && i < kLongitudNombreEstructura - 1; i++) {
        nombreLegible[i] = texto[i];
    }
    nombreLegible[i] = u'\0';
}

// --- the footprint on the map ---

TCasillaEstructura CEstructura::CasillaDeRejilla(int fila, int columna, int filas,
                                                 int columnas) const {
    // Measures the cell from the middle of the grid, turns it by the heading and adds colocacion.
    // In a 4 by 4 grid placed at (10, 20) with heading 0, row 0 and column 3 give u = 1 and v =
    // -2, so cell (11, 18). Stamping and unstamping both come through here, so the heading and
    // colocacion must not change between them.
    const float h = DarAngulo();
    const float c = std::cos(h);
    const float s = std::sin(h);
    const auto u = static_cast<float>(columna - columnas / 2);
    const auto v = static_cast<float>(fila - filas / 2);
    return {TruncarCoordenada(u * c + colocacion.x - v * s),
            TruncarCoordenada(v * c + u * s + colocacion.z)};
}

// A cell is on the border when it is occupied and one of its four side neighbours is empty or
// outside the grid; diagonals do not count. A full 3 by 3 grid keeps eight cells and drops the
// middle one.
void CEstructura::MarcarCasillasBorde(const CMatriz2D<bool>& rejilla) {
    Vaciar(&casillasBorde);
    const int filas = rejilla.EsValida() ? rejilla.DarFilas() : 0;
    const int columnas = rejilla.EsValida() ? rejilla.DarColumnas() : 0;
    auto libre = [&](int i, int j) {
        // The bounds are tested before the grid is read, so the neighbours of an outer cell are
        // not looked up outside it.
        return i < 0 || j < 0 || i >= filas || j >= columnas || !rejilla[i][j];
    };
    for (int i = 0; i < filas; i++) {
        for (int j = 0; j < columnas; j++) {
            if (!rejilla[i][j] || !(libre(i - 1, j) || libre(i + 1, j) || libre(i, j - 1) ||
                                    libre(i, j + 1))) {
                continue;
            }
            const TCasillaEstructura casilla = CasillaDeRejilla(i, j, filas, columnas);
            // Cells off the map are skipped. On a turned structure two grid cells can fall on the
            // same map cell, so the list can hold one twice.
            if (DarMapa() && DarMapa()->ContieneCasilla(casilla.x, casilla.z) &&
                casillasBorde.Insertar(casilla, -1) != 0) {
                return;
            }
        }
    }
}

// Writes the definition's terrain into the map cells under the structure and keeps what was there,
// cell by cell, for DesmarcarDeMapa. Without a definition, a map or both grids it does nothing.
void CEstructura::MarcarEnMapa() {
    CMapaLogico* mapa = DarMapa();
    if (!definicion || !mapa || !definicion->casillas.EsValida() ||
        !definicion->terrenos.EsValida()) {
        return;
    }
    const CMatriz2D<bool>& ocupadas = definicion->casillas;
    const CMatriz2D<uint32_t>& terrenos = definicion->terrenos;
    const int filas = ocupadas.DarFilas();
    const int columnas = ocupadas.DarColumnas();
    // A terrain grid of another size gives no words for the cells: nothing is stamped.
    if (terrenos.DarFilas() != filas || terrenos.DarColumnas() != columnas ||
        palabras0.Init(filas, columnas) != 0 || palabras1.Init(filas, columnas) != 0) {
        palabras0.Liberar();
        palabras1.Liberar();
        return;
    }
    for (int i = 0; i < filas; i++) {
        for (int j = 0; j < columnas; j++) {
            const TCasillaEstructura c = CasillaDeRejilla(i, j, filas, columnas);
            if (!ocupadas[i][j] || !mapa->ContieneCasilla(c.x, c.z)) {
                continue;
            }
            const TCasillaLogica antes = mapa->DarCasilla(c.x, c.z);
            // Both words are saved before the cell is overwritten further down; they are the
            // record of the ground to be put back.
            palabras0[i][j] = antes.palabra[0];
            palabras1[i][j] = antes.palabra[1];
            const uint32_t rejilla = terrenos[i][j];
            // The flags come from the definition's grid plus the structure flag. Of the flags the
            // cell had, just the one for the fortress interior survives.
            const uint32_t flags = (rejilla & kMascaraFlagsCasilla) | FLAG_ESTRUCTURA |
                                   (antes.palabra[0] & FLAG_INTERIOR_FORTALEZA);
            // Type 31 keeps the ground the cell had.
            uint32_t tipo = DarTipoTerreno(rejilla);
            if (tipo == 31) {
                tipo = DarTipoTerreno(antes.palabra[0]);
            }
            const uint32_t palabra = PonerTipoTerreno(flags, tipo);
            // PonerCasilla takes z before x, the other way round from DarCasilla and
            // ContieneCasilla. Both words of the cell get the same value.
            mapa->PonerCasilla(c.z, c.x, TCasillaLogica{{palabra, palabra}});
        }
    }
}

// Puts the saved words back. Without a stamp the word grids are not valid and the map is left
// alone; releasing them at the end makes a second call do nothing to the map.
void CEstructura::DesmarcarDeMapa() {
    CMapaLogico* mapa = DarMapa();
    if (definicion && mapa && palabras0.EsValida() && palabras1.EsValida() &&
        definicion->casillas.EsValida()) {
        const CMatriz2D<bool>& ocupadas = definicion->casillas;
        const int filas = palabras0.DarFilas();
        const int columnas = palabras0.DarColumnas();
        for (int i = 0; i < filas && i < ocupadas.DarFilas(); i++) {
            for (int j = 0; j < columnas && j < ocupadas.DarColumnas(); j++) {
                const TCasillaEstructura c = CasillaDeRejilla(i, j, filas, columnas);
                // The same test as when stamping: a cell that was empty in the grid or off the map
                // has no saved words to return.
                if (ocupadas[i][j] && mapa->ContieneCasilla(c.x, c.z)) {
                    mapa->PonerCasilla(c.z, c.x, TCasillaLogica{{palabras0[i][j], palabras1[i][j]}});
                }
            }
        }
    }
    palabras0.Liberar();
    palabras1.Liberar();
}

// --- shape ---

void CEstructura::DarPosicion(const CEnte* quienPregunta, TVector2D* punto,
                              int* idMuralla) const {
    if (idMuralla) {
        *idMuralla = -1;
    }
    if (!punto) {
        return;
    }
    // Without an asker the difference is zero, and the answer is the centre itself.
    const TVector2D desde = quienPregunta ? quienPregunta->DarPosicion2D() : centro;
    const TVector2D d = desde.Diferencia(centro);
    const float hx = DarAnchoRodeoX();
    const float hz = DarAnchoRodeoY();
    if (hx != 0.0f && hz != 0.0f) {
        // The difference is turned into the structure's axes, where the box is straight. With half
        // widths 3 and 2, an asker at (8, 1) gets (3.1, 1) and one at (8, 5) gets the corner (3.1,
        // 2.1); one inside the box keeps its own place. The result is then turned back.
        TVector2D local = d.Rotar(-DarAngulo());
        if (local.x > hx || local.x < -hx) {
            local.x = Signo(local.x) * (hx + kMargenRodeo);
        }
        if (local.z > hz || local.z < -hz) {
            local.z = Signo(local.z) * (hz + kMargenRodeo);
        }
        *punto = centro.Sumar(local.Rotar(DarAngulo()));
        return;
    }
    const float longitud = std::sqrt(d.ModuloCuadrado());
    if (longitud < kLongitudMinima) {
        *punto = centro;
        return;
    }
    // Without box widths the structure is round: the point lies on the circle of this radius in
    // the asker's direction, even when the asker stands inside it.
    const float radio = definicion ? definicion->anchoRodeo : 0.0f;
    *punto = CrearVector2D(centro.x + d.x / longitud * radio, centro.z + d.z / longitud * radio);
}

float CEstructura::DarAltura(const TVector2D& punto) const {
    if (!definicion) {
        return 0.0f;
    }
    const TVector3& posicion = DarPosicion3D();
    switch (definicion->funcionSuperficie) {
    case FUNCION_PLANA:
        return definicion->valorFuncion;
    case FUNCION_PARABOLICA: {
        // The point is turned back by the heading and shifted by half the length, so u runs from 0
        // at one end of the surface to its length at the other. On a surface 10 long, the entity's
        // position gives u = 5, the middle. Past either end the answer is the entity's own height.
        const float h = -DarAngulo();
        const float longitud = definicion->anchoSuperficie;
        const float u = (punto.x - posicion.x) * std::cos(h) -
                        std::sin(h) * (punto.z - posicion.z) + longitud / 2.0f;
        if (u >= 0.0f && u < longitud) {
            return posicion.y + definicion->DarAlturaSuperficie(u);
        }
        return posicion.y;
    }
    default:
        return 0.0f;
    }
}

bool CEstructura::ContienePunto(const TVector2D& punto) const {
    const int n = contorno.DarNumElementos();
    // Fewer than three points enclose no area, which is also how a structure without a definition
    // answers.
    if (n < 3) {
        return false;
    }
    TVector2D poligono[64];
    // The polygon is a local array of 64, so at most the first 64 outline points take part.
    const int usados = n < 64 ? n : 64;
    for (int i = 0; i < usados; i++) {
        poligono[i] = CrearVector2D(contorno[i].x, contorno[i].z);
    }
    return PuntoEnPoligono2D(poligono, usados, punto.x, punto.z);
}

bool CEstructura::OcupaCasilla(const TCasillaEstructura& casilla) const {
    for (int i = 0; i < casillas.DarNumElementos(); i++) {
        if (casillas[i].x == casilla.x && casillas[i].z == casilla.z) {
            return true;
        }
    }
    return false;
}

bool CEstructura::OcupaCasillaDePunto(const TVector2D& punto) const {
    return OcupaCasilla({TruncarCoordenada(punto.x), TruncarCoordenada(punto.z)});
}

// The vertices live in the pool and the list keeps just the pointer, so the triangle lasts as long
// as the pool's memory. Null tells that the pool or the list had no room.
TVector3* CEstructura::NuevoTriangulo(const TVector3& a, const TVector3& b, const TVector3& c) {
    auto* vertices = static_cast<TVector3*>(pool.Reservar(3 * sizeof(TVector3)));
    if (!vertices) {
        return nullptr;
    }
    vertices[0] = a;
    vertices[1] = b;
    vertices[2] = c;
    if (triangulos.Insertar(vertices, -1) != 0) {
        return nullptr;
    }
    return vertices;
}

void CEstructura::CrearTriangulos() {
    Vaciar(&triangulos);
    if (contorno.DarNumElementos() < 4) {
        return;
    }
    // Cuts the first four outline points into two triangles along the diagonal from 0 to 2. The
    // points have to go round the outline in order for the halves to fill the shape; later points
    // are not used.
    if (NuevoTriangulo(contorno[0], contorno[1], contorno[2])) {
        (void)NuevoTriangulo(contorno[0], contorno[2], contorno[3]);
    }
}

bool CEstructura::IntersectaTriangulos(const TVector3& origen, const TVector3& direccion,
                                       TVector3* corte) const {
    for (int i = 0; i < triangulos.DarNumElementos(); i++) {
        const TVector3* t = triangulos[i];
        // The first triangle hit in the list's order ends the search, so the cut is that
        // triangle's, with no comparison of distances.
        if (IntersectarRayoTriangulo(t[0], t[1], t[2], origen, direccion, corte)) {
            return true;
        }
    }
    return false;
}

float CEstructura::DarRadio() const {
    if (!definicion) {
        return 0.0f;
    }
    // Uses the same rule as DarPosicion: both widths set means a box, whose squared radius needs
    // the root, and otherwise the structure is a circle.
    if (definicion->anchoRodeoX != 0.0f && definicion->anchoRodeoY != 0.0f) {
        return std::sqrt(definicion->DarRadioRodeo2());
    }
    return definicion->anchoRodeo;
}

bool CEstructura::EsObstaculo() const {
    return definicion && (definicion->flags & FLAG_ESQUIVABLE_ESTRUCTURA) != 0;
}

bool CEstructura::IntersectaRayo(const TVector2D& punto, TVector2D* salida, float radio) const {
    *salida = punto;
    // The answer comes from the structure's obstacle, not from the outline or the triangles. The
    // point is copied to the exit beforehand, so the caller has a usable value when there is no
    // obstacle.
    const CObstaculo* obstaculo = EsObstaculo() && DarMundo()
                                      ? DarMundo()->BuscarObstaculo(idObstaculo)
                                      : nullptr;
    return obstaculo && obstaculo->Expulsar(salida, nullptr, radio);
}

bool CEstructura::PermaneceAlDestruir() const {
    return definicion && (definicion->flags & FLAG_PERMANECE_AL_DESTRUIR) != 0;
}

void CEstructura::QuitarObstaculo() {
    if (DarMundo()) {
        DarMundo()->QuitarObstaculo(idObstaculo);
    }
    // The id is forgotten even without a world, so IntersectaRayo does not look for the obstacle
    // by its old number.
    idObstaculo = -1;
}

// --- links and attackers ---

CEstructura* CEstructura::DarGuarnicion() const {
    CMundo* mundo = DarMundo();
    // The link is a handle, looked up on each call instead of being kept as a pointer, so a handle
    // that no longer leads to an entity answers null.
    CEnte* ente = mundo && idEnlazada != -1 ? mundo->DarTablaEntes().BuscarHandle(idEnlazada)
                                            : nullptr;
    CEstructura* enlazada = ente ? ente->ComoEstructura() : nullptr;
    // A linked structure already marked as retired counts as no link, which TieneGuarnicion and
    // DarAndamioGuarnicion inherit.
    if (!enlazada || (enlazada->DarEstado() & kEstadoEstructuraRetirada) != 0) {
        return nullptr;
    }
    return enlazada;
}

bool CEstructura::TieneGuarnicion() const {
    const CEstructura* enlazada = DarGuarnicion();
    // DarGuarnicion returns a linked structure of whatever type, a scaffold included, so the type
    // is asked here.
    return enlazada && enlazada->DarTipoEstructura() == GUARNICION;
}

CEstructura* CEstructura::DarAndamioGuarnicion() const {
    CEstructura* enlazada = DarGuarnicion();
    return enlazada && enlazada->EsAndamio() ? enlazada : nullptr;
}

void CEstructura::AnyadirAtacante(int32_t idTropa) {
    // Looking first keeps each troop in the list once, however often it attacks.
    if (!atacantes.Buscar(idTropa)) {
        (void)atacantes.Anyadir(idTropa);
    }
}

void CEstructura::AvisarOcupantes(int32_t idTropa) {
    if (ocupacion) {
        ocupacion->AvisarAtacante(idTropa);
    }
}

bool CEstructura::AtacadaPorAriete() const {
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return false;
    }
    // Attackers are kept as handles, so an entry that leads to no entity, or to one that is not a
    // troop, is passed over. The first troop whose definition has the ram as its base settles the
    // answer.
    for (const TNodoLista<int32_t>* nodo = atacantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
        if (tipo && tipo->base && tipo->base == NombreInterno("ARIETE")) {
            return true;
        }
    }
    return false;
}

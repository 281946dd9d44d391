/*
 * Divides an area into square buckets and works out, for each one, how hidden it is from enemies,
 * what ground it has and which allies are bound for it. Init binds the area and sizes the table
 * with empty marks. Reconstruir then fills it in passes and sets valido, which the debug drawing
 * and the saved table depend on. Between rebuilds, AnyadirMarca and QuitarMarca change single
 * marks. Lookups by map position go through CubetaDeCelda, which turns a cell into an index or
 * null. Serializar uses the same binding and sizing steps as Init, so a loaded table must match
 * the area it is attached to.
 */
#include "ai/analysis/CubetasArea.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/MapaCobertura.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "map/EnteCasilla.h"
#include "map/IRenderContext.h"
#include "map/ZonaPradera.h"
#include "structures/Estructura.h"
#include "structures/Puente.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "base/Vector2D.h"
#include "world/AlturasTerreno.h"
#include "world/ContextoSerializacion.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// Bucket side in cells. The offsets of 2 in VeCubeta and the -2 to +1 range in HayHierbaViva fit a
// side of 4 but are written out as numbers, so they have to be changed along with it.
constexpr int32_t kLadoCubeta = 4;
// Marks get room for this many on first use and grow by as many.
constexpr int kPasoMarcas = 4;
constexpr uint32_t kTerrenoBosque = BOSQUE_CERRADO;
constexpr uint32_t kTerrenoOrilla = ORILLA;
constexpr uint32_t kTerrenoPradera = 4;
constexpr uint32_t kBitCelda10000 = 0x10000;
constexpr float kAlturaAlta = 1.9f;
// Saved size of a mark; the smallest saved bucket (no marks).
constexpr int64_t kBytesMarca = 9;
// Made up of the mark count, the concealment and the flags. SerializarTabla uses it as the least
// each bucket can take when it judges a count read from a file.
constexpr int64_t kBytesCubeta = 12;

// The enemy power behind one visibility map.
struct TPotenciaVista {
    const CMapaVisibilidad* vista;
    float potencia;
};

// The map sees the cell unless the four samples around it lie inside and nobody there sees.
bool VeCubeta(const CMapaVisibilidad& vista, int32_t x, int32_t y) {
    // Offsets from the bucket's corner cell, not from its middle: corner (20, 30) is sampled at
    // (18, 28), (18, 32), (22, 32) and (22, 28).
    static constexpr int32_t kMuestras[4][2] = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};
    for (const auto& muestra : kMuestras) {
        const int32_t mx = x + muestra[0];
        const int32_t my = y + muestra[1];
        // Contiene has to come first, as DarCelda is only asked about cells inside the map. One
        // sample outside is enough to count the bucket as seen, so buckets at the border are not
        // reported as hidden. Bit 0x80 of the cell is masked out and does not count as sight.
        if (!vista.Contiene(mx, my) || (vista.DarCelda(mx, my) & 0x7F) != 0) {
            return true;
        }
    }
    return false;
}

// Rounds up so that a last, partly filled bucket still covers the edge: a side of 10 cells gives
// (10 + 3) / 4 = 3 buckets, the third holding only 2 cells of the area.
int32_t Redondear(int32_t lado) {
    return (lado + kLadoCubeta - 1) / kLadoCubeta;
}

}  // namespace

// Binds before sizing because the table size comes from the area. On failure End drops whatever
// was built. On success the table is empty and not yet valid: Reconstruir still has to run before
// its flags and concealment mean anything.
int CCubetasArea::Init(const CAreaCeldas* nuevaArea) {
    if (Enlazar(nuevaArea) != 0 ||
        Dimensionar(Redondear(area->DarAncho()), Redondear(area->DarAlto())) != 0) {
        End();
        return 1;
    }
    puentes.Vaciar();
    valido = false;
    inicializado = true;
    return 0;
}

// Keeps plain pointers to the area and to its world's map and heights without owning them, so they
// must outlive their use here. Both Init and a load go through this step.
int CCubetasArea::Enlazar(const CAreaCeldas* nuevaArea) {
    area = nuevaArea;
    CMundo* mundo = area ? area->DarMundo() : nullptr;
    if (!mundo) {
        return 1;
    }
    mapa = &mundo->DarMapa();
    alturas = &mundo->DarAlturasTerreno();
    return 0;
}

int CCubetasArea::Dimensionar(int32_t nuevasColumnas, int32_t nuevasFilas) {
    const int32_t total = nuevasColumnas * nuevasFilas;
    // Storage only grows. After a 10 x 6 table (60 buckets), a 5 x 5 one reuses the first 25 and
    // capacidad stays at 60. On a failed allocation capacidad drops to 0, so it never promises
    // storage that is gone.
    if (total > capacidad) {
        cubetas.reset(new (std::nothrow) TCubeta[total]);
        capacidad = cubetas ? total : 0;
        if (!cubetas) {
            return 1;
        }
    }
    columnas = nuevasColumnas;
    filas = nuevasFilas;
    // Reused buckets still hold the previous marks and flags, so each one in the new size is
    // cleared. A load relies on this too, since SerializarCubeta adds marks to what is already
    // there.
    for (int32_t k = 0; k < total; ++k) {
        if (cubetas[k].marcas.Init(0, kPasoMarcas) != 0) {
            return 1;
        }
        cubetas[k].ocultacion = 0.0f;
        cubetas[k].banderas = 0;
    }
    return 0;
}

void CCubetasArea::End() {
    cubetas.reset();
    capacidad = 0;
    columnas = 0;
    filas = 0;
    puentes.Vaciar();
    valido = false;
    inicializado = false;
}

// Testing cubetas first also protects the area pointer: after End, or before any Init, there is no
// table and the area is not touched. The division counts buckets from the area's minimum cell, not
// from the map origin: with a minimum x of 10, cell 17 gives 7 / 4 = column 1.
TCubeta* CCubetasArea::CubetaDeCelda(int32_t x, int32_t y) const {
    if (!cubetas || !area->Contiene(x, y)) {
        return nullptr;
    }
    const TCasilla& minimo = area->DarCeldaMin();
    return &cubetas[Indice((x - minimo.x) / kLadoCubeta, (y - minimo.y) / kLadoCubeta)];
}

const TCubeta* CCubetasArea::DarCubeta(const TVector2D& punto) const {
    return CubetaDeCelda(static_cast<int32_t>(punto.x), static_cast<int32_t>(punto.z));
}

bool CCubetasArea::AjustarACubeta(TVector2D* punto) const {
    const int32_t x = static_cast<int32_t>(punto->x);
    const int32_t y = static_cast<int32_t>(punto->z);
    if (!DarCubeta(*punto)) {
        return false;
    }
    const TCasilla& minimo = area->DarCeldaMin();
    // Integer division followed by multiplication drops the remainder: with a minimum x of 10, a
    // point at 17.6 is cut to 17 and becomes 10 + 7 / 4 * 4 = 14.
    punto->x = static_cast<float>(minimo.x + (x - minimo.x) / kLadoCubeta * kLadoCubeta);
    punto->z = static_cast<float>(minimo.y + (y - minimo.y) / kLadoCubeta * kLadoCubeta);
    return true;
}

// CalcularSuelo assigns the whole flag word, so it must run before BuscarPuentes, which adds the
// bridge bit to it; the other way round the bridge bits would be lost. MarcarAliados only adds
// marks and expects those of Init's empty table.
void CCubetasArea::Reconstruir() {
    CalcularOcultacion();
    CalcularSuelo();
    BuscarPuentes();
    MarcarAliados();
    valido = true;
}

void CCubetasArea::CalcularOcultacion() {
    CMundo* mundo = area->DarMundo();
    // The enemy power per visibility map, in the order the maps are first met.
    std::vector<TPotenciaVista> vistas;
    // Sums the power of enemy troops that share a visibility map, so each bucket is tested once
    // per map instead of once per troop. Allied entries, troops no longer alive and owners without
    // a map add nothing.
    for (int32_t e = 0; e < area->DarNumEntradas(); ++e) {
        const TEntradaTropa& entrada = area->DarEntrada(e);
        const CTropa* tropa = BuscarTropaViva(mundo, entrada.id);
        const CCivilizacion* duenyo = tropa ? tropa->DarCivilizacion() : nullptr;
        const CMapaVisibilidad* vista = duenyo ? duenyo->DarMapaVisibilidad() : nullptr;
        if ((entrada.banderas & ENTRADA_ALIADA) || !vista) {
            continue;
        }
        auto encontrada = std::find_if(vistas.begin(), vistas.end(),
                                       [vista](const TPotenciaVista& v) { return v.vista == vista; });
        if (encontrada == vistas.end()) {
            vistas.push_back({vista, entrada.potencia});
        } else {
            encontrada->potencia += entrada.potencia;
        }
    }
    // With this debug flag on, all power counts as seeing, so the concealment of every bucket
    // becomes 0.
    const bool verTodo = FlagDepuracion(mundo->DarPalabraDepuracion(), DEPURACION_VER_TODO);
    const TCasilla& minimo = area->DarCeldaMin();
    for (int32_t i = 0; i < columnas; ++i) {
        for (int32_t j = 0; j < filas; ++j) {
            float ven = 0.0f;
            float noVen = 0.0f;
            for (const TPotenciaVista& v : vistas) {
                const bool ve = verTodo || VeCubeta(*v.vista, minimo.x + kLadoCubeta * i,
                                                    minimo.y + kLadoCubeta * j);
                (ve ? ven : noVen) += v.potencia;
            }
            const float total = ven + noVen;
            // Two maps with powers 30 and 10, where only the first sees the bucket, give 10 / 40 =
            // 0.25. With no enemy power at all the division is skipped and the bucket counts as
            // not concealed.
            cubetas[Indice(i, j)].ocultacion = total != 0.0f ? noVen / total : 0.0f;
        }
    }
}

void CCubetasArea::CalcularSuelo() {
    const TCasilla& minimo = area->DarCeldaMin();
    for (int32_t i = 0; i < columnas; ++i) {
        for (int32_t j = 0; j < filas; ++j) {
            cubetas[Indice(i, j)].banderas =
                BanderasSuelo(minimo.x + kLadoCubeta * i, minimo.y + kLadoCubeta * j);
        }
    }
}

// Forest, shore and meadow exclude one another, as they come from a single terrain type; the
// 0x10000 bit and the height are tested separately and can join any of them. The grass bit is only
// set together with the meadow bit, which also limits the costly HayHierbaViva search to meadow
// corners.
int32_t CCubetasArea::BanderasSuelo(int32_t x, int32_t y) const {
    int32_t banderas = 0;
    const uint32_t tipo = CMapaCobertura::DarTipoTerreno(*mapa, y, x, true);
    if (tipo == kTerrenoBosque) {
        banderas |= CUBETA_BOSQUE;
    } else if (tipo == kTerrenoOrilla) {
        banderas |= CUBETA_ORILLA;
    } else if (tipo == kTerrenoPradera) {
        banderas |= CUBETA_PRADERA | (HayHierbaViva(x, y) ? CUBETA_HIERBA : 0);
    }
    if (mapa->DarCasilla(x, y).palabra[1] & kBitCelda10000) {
        banderas |= CUBETA_CELDA_10000;
    }
    if (alturas->DarAlturaCasilla(x, y) > kAlturaAlta) {
        banderas |= CUBETA_ALTA;
    }
    return banderas;
}

bool CCubetasArea::HayHierbaViva(int32_t x, int32_t y) const {
    CMundo* mundo = area->DarMundo();
    // Meadows number the civilizations from 1.
    const int numero = area->DarCerebro()->DarCivilizacion()->DarJugador() + 1;
    // Looks at 16 cells around the corner instead of the bucket's own 16: for x = 10 the columns
    // are 8 to 11. It stops at the first living grass found.
    for (int32_t cx = x - 2; cx <= x + 1; ++cx) {
        for (int32_t cy = y - 2; cy <= y + 1; ++cy) {
            const TVector2D punto = CrearVector2D(static_cast<float>(cx), static_cast<float>(cy));
            const CZonaPradera* pradera = mundo->DarZonaPraderaEnPunto(punto, numero);
            const CEnteCasilla* hierba =
                pradera ? pradera->DarEnteCasillaEn(cx, cy, numero) : nullptr;
            if (hierba && hierba->DarVidaVista(numero) > 0) {
                return true;
            }
        }
    }
    return false;
}

void CCubetasArea::BuscarPuentes() {
    puentes.Vaciar();
    const TCasilla& minimo = area->DarCeldaMin();
    const TCasilla& maximo = area->DarCeldaMax();
    const TCasilla centro = {(minimo.x + maximo.x) / 2, (minimo.y + maximo.y) / 2};
    // The longer side as radius reaches past the area's corners: an area of 40 x 20 is searched to
    // 40 cells while its corners lie about 22 from the centre. The surplus bridges are dropped
    // below, when CubetaDeCelda returns null for them.
    const float radio = static_cast<float>(std::max(area->DarAncho(), area->DarAlto()));
    CListaEntes encontradas;
    mapa->BuscarEstructurasEnRadioCasilla(centro, &encontradas,
                                          area->DarCerebro()->DarCivilizacion()->DarJugador(),
                                          radio);
    for (const auto* nodo = encontradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEnte* ente = nodo->elemento;
        if (ente->DarCodigoClase() != kCodigoClasePuente) {
            continue;
        }
        const TVector2D posicion = ente->DarPosicion2D();
        TCubeta* cubeta =
            CubetaDeCelda(static_cast<int32_t>(posicion.x), static_cast<int32_t>(posicion.z));
        if (cubeta) {
            // Only the bucket holding the bridge's position gets the bit, not the others it may
            // span. The list keeps the handle rather than a pointer, so PuenteCercano can find out
            // later whether the bridge still exists.
            cubeta->banderas |= CUBETA_PUENTE;
            puentes.Anyadir(ente->DarHandle());
        }
    }
}

void CCubetasArea::MarcarAliados() {
    for (int32_t e = 0; e < area->DarNumEntradas(); ++e) {
        const TEntradaTropa& entrada = area->DarEntrada(e);
        if (entrada.banderas & ENTRADA_ALIADA) {
            // Filed under the troop's destination, not where it stands now, so a later QuitarMarca
            // has to be given a cell of that same destination bucket.
            AnyadirMarca(static_cast<int32_t>(entrada.destinoX),
                         static_cast<int32_t>(entrada.destinoZ), entrada.id, 0,
                         static_cast<uint8_t>(entrada.banderas & ENTRADA_CARGA_0));
        }
    }
}

// Does not look for an existing mark of the id: two calls leave two marks, which take two calls of
// QuitarMarca to remove. If the insertion fails, the bucket simply goes without the mark.
void CCubetasArea::AnyadirMarca(int32_t x, int32_t y, int32_t id, int32_t valor, uint8_t tipo) {
    TCubeta* cubeta = CubetaDeCelda(x, y);
    if (cubeta) {
        (void)cubeta->marcas.Insertar({id, valor, tipo}, -1);
    }
}

void CCubetasArea::QuitarMarca(int32_t x, int32_t y, int32_t id) {
    TCubeta* cubeta = CubetaDeCelda(x, y);
    if (!cubeta) {
        return;
    }
    auto& marcas = cubeta->marcas;
    for (int k = 0; k < marcas.DarNumElementos(); ++k) {
        if (marcas[k].id == id) {
            const int ultima = marcas.DarNumElementos() - 1;
            // Filling the gap with the last mark avoids shifting the rest but does not keep the
            // order: taking A from A, B, C leaves C, B. When the mark found is itself the last, it
            // is copied onto itself and then removed.
            marcas[k] = marcas[ultima];
            (void)marcas.QuitarEn(ultima);
            return;
        }
    }
}

// The bucket's bit only decides whether to search; the search then covers every bridge of the
// area, so the answer may stand in another bucket. The bit stays set after a bridge falls, until
// the next rebuild, so -1 is possible even in a marked bucket.
int32_t CCubetasArea::PuenteCercano(int32_t x, int32_t y) const {
    const TCubeta* cubeta = CubetaDeCelda(x, y);
    if (!cubeta || !(cubeta->banderas & CUBETA_PUENTE)) {
        return -1;
    }
    CMundo* mundo = area->DarMundo();
    int32_t mejor = -1;
    float mejorDistancia = 0.0f;
    for (const auto* nodo = puentes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        const CEstructura* puente = ente ? ente->ComoEstructura() : nullptr;
        // A destroyed bridge may stand in the table as ruins until it is rebuilt.
        if (!puente || puente->DarVida() <= 0) {
            continue;
        }
        const TVector2D posicion = puente->DarPosicion2D();
        const float dx = posicion.x - static_cast<float>(x);
        const float dz = posicion.z - static_cast<float>(y);
        // Squared distances order the bridges just as real ones would, without a root. On a tie
        // the bridge listed first is kept.
        const float distancia = dx * dx + dz * dz;
        if (mejor < 0 || distancia < mejorDistancia) {
            mejor = nodo->elemento;
            mejorDistancia = distancia;
        }
    }
    return mejor;
}

// --- save and load ---

int CCubetasArea::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        End();
        resultado = resultado ? resultado : Enlazar(contexto->DarAreaCeldas());
    }
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&puentes);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &columnas);
    SerializarSiOk32(archivo, contexto, &resultado, &filas);
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&valido);
    }
    if (resultado == 0 && leyendo) {
        // The sizes are checked before any allocation, so a damaged file cannot ask for a table of
        // arbitrary size. Dimensionar leaves the bridge list read above untouched.
        resultado = ColumnasLeidasValidas() ? Dimensionar(columnas, filas) : 1;
    }
    // A table never rebuilt is saved as sizes only; loading it gives cleared buckets that still
    // wait for Reconstruir.
    if (resultado == 0 && valido) {
        resultado = SerializarTabla(archivo);
    }
    if (leyendo) {
        if (resultado != 0) {
            End();
            return resultado;
        }
        inicializado = true;
    }
    return resultado;
}

bool CCubetasArea::ColumnasLeidasValidas() const {
    return columnas == Redondear(area->DarAncho()) && filas == Redondear(area->DarAlto());
}

int CCubetasArea::SerializarTabla(CArchivo* archivo) {
    // The sizes are stored a second time with the table and read into copies, so that a mismatch
    // is detected instead of overwriting the members that index the buckets.
    int32_t cuentaColumnas = columnas;
    int32_t cuentaFilas = filas;
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &cuentaColumnas);
    SerializarSiOk32(archivo, nullptr, &resultado, &cuentaFilas);
    if (resultado != 0 || cuentaColumnas != columnas || cuentaFilas != filas ||
        (!archivo->Escribiendo() &&
         !CuentaLegible(archivo, cuentaColumnas * cuentaFilas, kBytesCubeta))) {
        return 1;
    }
    for (int32_t k = 0; k < columnas * filas; ++k) {
        if (SerializarCubeta(archivo, &cubetas[k]) != 0) {
            return 1;
        }
    }
    return 0;
}

// A load expects the bucket's marks to be empty and checks the count against what the file can
// still hold before reading any. The marks come first, then the concealment and the flags.
int CCubetasArea::SerializarCubeta(CArchivo* archivo, TCubeta* cubeta) {
    int32_t cuenta = cubeta->marcas.DarNumElementos();
    if (archivo->SerializarEntero(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, kBytesMarca))) {
        return 1;
    }
    for (int32_t k = 0; k < cuenta; ++k) {
        TMarcaCubeta marca = archivo->Escribiendo() ? cubeta->marcas[k] : TMarcaCubeta{};
        // The archive exchanges the byte through an int, so the type is widened here and narrowed
        // again after the call.
        int tipo = marca.tipo;
        int resultado = 0;
        SerializarSiOk32(archivo, nullptr, &resultado, &marca.id);
        SerializarSiOk32(archivo, nullptr, &resultado, &marca.valor);
        if (resultado != 0 || archivo->SerializarByteEntero(&tipo) != 0) {
            return 1;
        }
        marca.tipo = static_cast<uint8_t>(tipo);
        if (!archivo->Escribiendo() && cubeta->marcas.Insertar(marca, -1) != 0) {
            return 1;
        }
    }
    int resultado = 0;
    SerializarFinitosSiOk(archivo, &resultado, {&cubeta->ocultacion});
    SerializarSiOk32(archivo, nullptr, &resultado, &cubeta->banderas);
    return resultado;
}

// --- debug view ---

namespace {

constexpr float kLadoCubetaDibujo = float(kLadoCubeta);
constexpr uint32_t kColorBordeCubeta = 0xff808080;
constexpr uint32_t kColorBosqueCubeta = 0xff00ff00;
constexpr uint32_t kColorOrillaCubeta = 0xff0000ff;
constexpr uint32_t kColorAltaCubeta = 0xffffff00;
constexpr uint32_t kColorCelda10000Cubeta = 0xff0000ff;
constexpr uint32_t kColorHierbaCubeta = 0xffff0000;
// The three radii differ so that circles drawn on the same centre stay distinguishable when a
// bucket has several of these flags.
constexpr float kRadioAltaCubeta = 0.4f;
constexpr float kRadioCelda10000Cubeta = 0.3f;
constexpr float kRadioHierbaCubeta = 0.2f;

// Draws flat at height 0, whatever the terrain. The outline covers the whole bucket, while the
// circles sit in the middle of its corner cell, the one the ground flags are taken from.
void DibujarBanderasCubeta(IRenderContext* contexto, float x, float z, int32_t banderas) {
    const TVector3 a = CrearVector3(x, 0.0f, z);
    const TVector3 b = CrearVector3(x + kLadoCubetaDibujo, 0.0f, z);
    const TVector3 c = CrearVector3(x + kLadoCubetaDibujo, 0.0f, z + kLadoCubetaDibujo);
    const TVector3 d = CrearVector3(x, 0.0f, z + kLadoCubetaDibujo);
    contexto->DibujarLinea3D(a, b, kColorBordeCubeta);
    contexto->DibujarLinea3D(b, c, kColorBordeCubeta);
    contexto->DibujarLinea3D(c, d, kColorBordeCubeta);
    contexto->DibujarLinea3D(d, a, kColorBordeCubeta);
    if ((banderas & (CUBETA_BOSQUE | CUBETA_ORILLA)) != 0) {
        const uint32_t color =
            (banderas & CUBETA_BOSQUE) != 0 ? kColorBosqueCubeta : kColorOrillaCubeta;
        contexto->DibujarLinea3D(a, c, color);
        contexto->DibujarLinea3D(b, d, color);
    }
    const TVector3 esquina = CrearVector3(x + 0.5f, 0.0f, z + 0.5f);
    if ((banderas & CUBETA_ALTA) != 0) {
        contexto->DibujarCirculo3D(esquina, kRadioAltaCubeta, TCuaternion{}, kColorAltaCubeta);
    }
    if ((banderas & CUBETA_CELDA_10000) != 0) {
        contexto->DibujarCirculo3D(esquina, kRadioCelda10000Cubeta, TCuaternion{},
                                   kColorCelda10000Cubeta);
    }
    if ((banderas & CUBETA_HIERBA) != 0) {
        contexto->DibujarCirculo3D(esquina, kRadioHierbaCubeta, TCuaternion{}, kColorHierbaCubeta);
    }
}

}  // namespace

void CCubetasArea::DibujarDepuracion(IRenderContext* contexto) const {
    // Checking inicializado and valido keeps the loop away from a table that was released or never
    // filled; area alone would not tell, since End leaves that pointer set.
    if (!contexto || !inicializado || !valido || !area) {
        return;
    }
    const TCasilla& minimo = area->DarCeldaMin();
    for (int32_t i = 0; i < columnas; ++i) {
        for (int32_t j = 0; j < filas; ++j) {
            DibujarBanderasCubeta(contexto, static_cast<float>(minimo.x) + kLadoCubetaDibujo * i,
                                  static_cast<float>(minimo.y) + kLadoCubetaDibujo * j,
                                  cubetas[Indice(i, j)].banderas);
        }
    }
}

/*
 * Cuts the logic map into square sectors and splits each into a quadtree until a leaf holds only
 * equivalent cell words or is one cell wide. Construir fills a flat table of roots through
 * CrearNodo, and the queries then read that table. DarHoja divides a cell's coordinates to find
 * its sector and walks down the tree; the side queries lay a strip one cell wide beside that leaf
 * and collect the leaves it overlaps. The table owns its nodes, so a leaf pointer taken from it
 * dies when the map is rebuilt or freed.
 */
#include "map/MapaSectores.h"

#include <new>

#include "base/GestorMemoria.h"
#include "base/Vector3.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"

namespace {

// Null before the first build and again after a failed one, so callers of DarMapaSectores must
// test it.
CMapaSectores* mapaSectores = nullptr;

// Closed words count as one kind whatever their other bits say, so a FLAG_PENDIENTE3 cell and a
// BLOQUEADO cell can share a leaf.
bool Cerrada(uint32_t palabra) {
    return (palabra & FLAG_PENDIENTE3) != 0 || DarTipoTerreno(palabra) == BLOQUEADO;
}

TVector3 Suelo(int x, int z) {
    return CrearVector3(static_cast<float>(x), 0.0f, static_cast<float>(z));
}

}  // namespace

// The relation is transitive, which is why TodasEquivalentes may compare each cell with the first
// one alone and not with all the others.
bool PalabrasEquivalentes(uint32_t a, uint32_t b) {
    return a == b || (Cerrada(a) && Cerrada(b));
}

CMapaSectores::~CMapaSectores() { Liberar(); }

int CMapaSectores::Construir(const CMapaLogico* nuevoMapa) {
    Liberar();
    mapa = nuevoMapa;
    // Integer division drops the remainder: a map 20 cells wide gives 20 / 8 = 2 columns, covering
    // x from 0 to 15.
    columnas = mapa->DarAncho() / kLado;
    filas = mapa->DarAlto() / kLado;
    const int total = columnas * filas;
    // A map smaller than one sector in either direction gets no table; the loops below then create
    // nothing and the build succeeds with zero leaves.
    if (total > 0) {
        tabla = static_cast<TNodoSector**>(::Reservar(sizeof(TNodoSector*) * total));
        if (!tabla) {
            Liberar();
            return 1;
        }
    }
    // The loops run to the end even after a node could not be allocated: Liberar walks the whole
    // table and must not meet an entry that was never set. That is why sinMemoria is tested only
    // afterwards.
    for (int fila = 0; fila < filas; fila++) {
        for (int columna = 0; columna < columnas; columna++) {
            TNodoSector* raiz = CrearNodo(columna * kLado, fila * kLado, kLado, kLado, nullptr);
            tabla[columna + fila * columnas] = raiz;
            numHojas += ContarHojas(raiz);
        }
    }
    if (sinMemoria) {
        Liberar();
        return 1;
    }
    return 0;
}

void CMapaSectores::Liberar() {
    // When the table itself could not be allocated, the sizes are already set while tabla is null,
    // hence the test in the condition. The sizes are cleared only after this walk, which needs
    // them.
    for (int i = 0; tabla && i < columnas * filas; i++) {
        LiberarNodo(tabla[i]);
    }
    ::Liberar(tabla);
    tabla = nullptr;
    columnas = filas = numHojas = 0;
    sinMemoria = false;
}

void CMapaSectores::LiberarNodo(TNodoSector* nodo) {
    if (!nodo) {
        return;
    }
    // Children go first, because the pointers to them are stored in the node about to be freed.
    for (TNodoSector* hijo : nodo->hijos) {
        LiberarNodo(hijo);
    }
    // The node was made by placement new in memory from the manager, so its destructor is called
    // by hand and delete must not be used on it.
    nodo->~TNodoSector();
    ::Liberar(nodo);
}

int CMapaSectores::ContarHojas(const TNodoSector* nodo) {
    if (!nodo) {
        return 0;
    }
    if (nodo->hoja) {
        return 1;
    }
    int cuenta = 0;
    for (const TNodoSector* hijo : nodo->hijos) {
        cuenta += ContarHojas(hijo);
    }
    return cuenta;
}

uint32_t CMapaSectores::PalabraDe(int x, int z) const {
    return mapa->ContieneCasilla(x, z) ? mapa->DarPalabra(x, z, false) : 0;
}

bool CMapaSectores::TodasEquivalentes(int x, int z, int ancho, int alto, uint32_t primera) const {
    for (int j = z; j < z + alto; j++) {
        for (int i = x; i < x + ancho; i++) {
            if (!PalabrasEquivalentes(PalabraDe(i, j), primera)) {
                return false;
            }
        }
    }
    return true;
}

TNodoSector* CMapaSectores::CrearNodo(int x, int z, int ancho, int alto, TNodoSector* padre) {
    // A corner off the map gives null without being an error; sinMemoria is what tells that null
    // from a failed allocation, which can happen at any depth of the recursion.
    if (!mapa || !mapa->ContieneCasilla(x, z)) {
        return nullptr;
    }
    void* memoria = ::Reservar(sizeof(TNodoSector));
    if (!memoria) {
        sinMemoria = true;
        return nullptr;
    }
    auto* nodo = new (memoria) TNodoSector;
    nodo->padre = padre;
    nodo->rectangulo = TRectanguloCasillas{x, z, ancho, alto};
    // Halves round down: a block 8 wide at x = 16 has its centre at 20, and a single cell is its
    // own centre.
    nodo->centroX = x + ancho / 2;
    nodo->centroZ = z + alto / 2;
    nodo->palabra = PalabraDe(x, z);
    nodo->terreno = mapa->DarTerreno(x, z);
    // Testing the width alone is enough for the square sectors of Construir, whose sides go 8, 4,
    // 2, 1. A sector split all the way down has 1 + 4 + 16 + 64 = 85 nodes, 64 of them leaves.
    nodo->hoja = ancho < 2 || TodasEquivalentes(x, z, ancho, alto, nodo->palabra);
    if (!nodo->hoja) {
        const int w = ancho / 2;
        const int h = alto / 2;
        nodo->hijos[0] = CrearNodo(x, z, w, h, nodo);
        nodo->hijos[1] = CrearNodo(x + w, z, w, h, nodo);
        nodo->hijos[2] = CrearNodo(x + w, z + h, w, h, nodo);
        nodo->hijos[3] = CrearNodo(x, z + h, w, h, nodo);
    }
    return nodo;
}

TNodoSector* CMapaSectores::BuscarHoja(TNodoSector* nodo, int x, int z) {
    if (!nodo || !nodo->rectangulo.Contiene(x, z)) {
        return nullptr;
    }
    if (nodo->hoja) {
        return nodo;
    }
    // The quarters do not overlap, so at most one child passes the rectangle test above and the
    // others return at once.
    for (TNodoSector* hijo : nodo->hijos) {
        if (TNodoSector* hoja = BuscarHoja(hijo, x, z)) {
            return hoja;
        }
    }
    return nullptr;
}

void CMapaSectores::BuscarHojasEnRectangulo(TNodoSector* nodo,
                                            const TRectanguloCasillas& rectangulo,
                                            CListaNodosSector* lista, IRenderContext* contexto) {
    if (!nodo) {
        return;
    }
    // Inner nodes are not tested against the rectangle: each leaf below is reached and decides for
    // itself.
    if (!nodo->hoja) {
        for (TNodoSector* hijo : nodo->hijos) {
            BuscarHojasEnRectangulo(hijo, rectangulo, lista, contexto);
        }
        return;
    }
    if (!nodo->rectangulo.Solapa(rectangulo)) {
        return;
    }
    if (contexto) {
        DibujarRectangulo(contexto, nodo->rectangulo, kColorHojaVecina);
    }
    lista->Anyadir(nodo);
}

TNodoSector* CMapaSectores::DarSector(int columna, int fila) const {
    // Vecinas relies on this null when its step leaves the table, for example west from column 0.
    if (columna < 0 || fila < 0 || columna >= columnas || fila >= filas) {
        return nullptr;
    }
    return tabla[columna + fila * columnas];
}

TNodoSector* CMapaSectores::DarHoja(int x, int z) const {
    // Division truncates toward zero, so -1 / 8 would name sector 0; negative cells are turned
    // away before it.
    if (x < 0 || z < 0) {
        return nullptr;
    }
    return BuscarHoja(DarSector(x / kLado, z / kLado), x, z);
}

void CMapaSectores::Vecinas(int x, int z, const TLado& lado, CListaNodosSector* lista,
                            IRenderContext* contexto, bool marcarHoja) const {
    const TNodoSector* hoja = DarHoja(x, z);
    if (!hoja) {
        return;
    }
    const TRectanguloCasillas& r = hoja->rectangulo;
    if (contexto && marcarHoja) {
        DibujarRectangulo(contexto, r, kColorHojaConsultada);
    }
    // The strip lies just outside the leaf and is as long as its side. For a 4 x 4 leaf at (8, 0),
    // west gives x = 7, z = 0, 1 wide and 4 high, while east gives x = 12 with the same size.
    TRectanguloCasillas franja =
        lado.dFila != 0
            ? TRectanguloCasillas{r.x, lado.dFila < 0 ? r.z - 1 : r.z + r.alto, r.ancho, 1}
            : TRectanguloCasillas{lado.dColumna < 0 ? r.x - 1 : r.x + r.ancho, r.z, 1, r.alto};
    const int columna = x / kLado;
    const int fila = z / kLado;
    // The strip falls either in the leaf's own sector or in the next one on that side, so both are
    // searched. Sectors share no leaves, so no leaf is added twice.
    BuscarHojasEnRectangulo(DarSector(columna, fila), franja, lista, contexto);
    BuscarHojasEnRectangulo(DarSector(columna + lado.dColumna, fila + lado.dFila), franja,
                            lista, contexto);
}

void CMapaSectores::VecinasNorte(int x, int z, CListaNodosSector* lista,
                                 IRenderContext* contexto) const {
    // Unlike the other three sides, north does not outline the queried leaf when drawing.
    Vecinas(x, z, TLado{0, -1}, lista, contexto, false);
}

void CMapaSectores::VecinasSur(int x, int z, CListaNodosSector* lista,
                               IRenderContext* contexto) const {
    Vecinas(x, z, TLado{0, 1}, lista, contexto, true);
}

void CMapaSectores::VecinasOeste(int x, int z, CListaNodosSector* lista,
                                 IRenderContext* contexto) const {
    Vecinas(x, z, TLado{-1, 0}, lista, contexto, true);
}

void CMapaSectores::VecinasEste(int x, int z, CListaNodosSector* lista,
                                IRenderContext* contexto) const {
    Vecinas(x, z, TLado{1, 0}, lista, contexto, true);
}

// --- debug view ---

void CMapaSectores::DibujarRectangulo(IRenderContext* contexto, const TRectanguloCasillas& r,
                                      uint32_t color) {
    const TVector3 esquinas[4] = {Suelo(r.x, r.z), Suelo(r.x + r.ancho, r.z),
                                  Suelo(r.x + r.ancho, r.z + r.alto), Suelo(r.x, r.z + r.alto)};
    // The modulo joins the last corner back to the first, closing the outline.
    for (int i = 0; i < 4; i++) {
        contexto->DibujarLinea3D(esquinas[i], esquinas[(i + 1) % 4], color);
    }
}

void CMapaSectores::DibujarHojas(const TNodoSector* nodo, IRenderContext* contexto) {
    if (!nodo) {
        return;
    }
    if (nodo->hoja) {
        DibujarRectangulo(contexto, nodo->rectangulo, kColorHojaSector);
        return;
    }
    for (const TNodoSector* hijo : nodo->hijos) {
        DibujarHojas(hijo, contexto);
    }
}

void CMapaSectores::Dibujar(IRenderContext* contexto) const {
    for (int i = 0; contexto && i < columnas * filas; i++) {
        DibujarHojas(tabla[i], contexto);
    }
}

// --- the program's instance ---

CMapaSectores* CrearMapaSectores(const CMapaLogico* mapa) {
    // The old map goes before the new one is built, so a failed build leaves the program with none
    // and does not fall back to the previous one.
    LiberarMapaSectores();
    auto* nuevo = new (std::nothrow) CMapaSectores;
    if (nuevo && nuevo->Construir(mapa) != 0) {
        delete nuevo;
        nuevo = nullptr;
    }
    mapaSectores = nuevo;
    return nuevo;
}

CMapaSectores* DarMapaSectores() { return mapaSectores; }

void LiberarMapaSectores() {
    delete mapaSectores;
    mapaSectores = nullptr;
}

/*
 * Fills, queries, saves and frees one walled enclosure. Sections, faces, exits, ladders and tower
 * records are deleted with it, while hooks, roofs, gates and barracks are only listed. Access
 * questions combine the owner, the state of the gates and the assault lists; point tests ask the
 * logic map first and the outline second. Init has to run before the name or any record is added,
 * since it ends the previous contents. A save holds only the changing state, so the sections must
 * already stand when it is read back.
 */
#include "map/Fortaleza.h"

#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/AccesoMuralla.h"
#include "map/CaraMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/ListaRefsEstructura.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/RegistroPropio.h"
#include "orders/Diplomacia.h"
#include "structures/Barracon.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Deletes the elements and then ends the list, so that no pointer to a dead record stays behind in
// it.
template <class T>
void LiberarTodos(CVectorDinamico<T*>* lista) {
    for (int i = 0; i < lista->DarNumElementos(); i++) {
        delete (*lista)[i];
    }
    lista->End();
}

template <class T>
int Anyadir(CVectorDinamico<T*>* lista, T* elemento) {
    return lista->Insertar(elemento, -1);
}

// Owned records of the fortress: a count, then a presence byte and the record for each. Loading
// makes the records anew and drops the absent ones.
template <class T>
void SerializarPropios(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                       CVectorDinamico<T*>* lista) {
    // This is the value written when saving; when loading, the count read from the archive
    // replaces it.
    int32_t cuenta = lista->DarNumElementos();
    if (*resultado != 0 || !SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    // Loading replaces the contents: records already held are deleted before the list is started
    // again.
    if (!archivo->Escribiendo()) {
        LiberarTodos(lista);
        if (lista->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
            *resultado = 1;
            return;
        }
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        // A null entry is written as a lone false byte and adds nothing on loading. A list of
        // three with a null in the middle writes count 3 and the bytes true, false, true, and
        // comes back with two records.
        T* registro = archivo->Escribiendo() ? (*lista)[i] : nullptr;
        bool presente = registro != nullptr;
        if (archivo->SerializarBool(&presente) != 0) {
            *resultado = 1;
            return;
        }
        if (!presente) {
            continue;
        }
        if (archivo->Escribiendo()) {
            *resultado = registro->Serializar(archivo, contexto);
            continue;
        }
        registro = new (std::nothrow) T;
        *resultado = registro ? registro->Serializar(archivo, contexto) : 1;
        if (*resultado == 0) {
            *resultado = Anyadir(lista, registro);
        }
        // A record that failed to load or to enter the list has no owner yet, so it is deleted
        // here. The pointer is null when the allocation itself failed, and deleting null does
        // nothing.
        if (*resultado != 0) {
            delete registro;
        }
    }
}

}  // namespace

void CFortaleza::Init(CMapaLogico* nuevoMapa, int32_t nuevoIndice, const TVector2D& p,
                      const TVector2D& q) {
    // Ends the previous contents first, so a fortress can be initialised again. The name goes with
    // them, so PonerNombre has to come after Init.
    End();
    mapa = nuevoMapa;
    indice = nuevoIndice;
    // The corners run round the rectangle, so that neighbours in the array share a side as the
    // polygon test needs. With p = (10, 40) and q = (30, 20) they are (10, 20), (30, 20), (30, 40)
    // and (10, 40).
    contorno[0] = CrearVector2D(p.x, q.z);
    contorno[1] = CrearVector2D(q.x, q.z);
    contorno[2] = CrearVector2D(q.x, p.z);
    contorno[3] = CrearVector2D(p.x, p.z);
    duenyo = -1;
}

void CFortaleza::End() {
    // Ladders and tower records look at their sections' access lists: they go first.
    LiberarAsaltos();
    LiberarTodos(&murallas);
    LiberarTodos(&caras);
    LiberarTodos(&salidas);
    // These four lists hold structures of the map, so only the lists are ended and nothing in them
    // is deleted.
    ganchos.End();
    tejados.End();
    puertas.End();
    barracones.End();
    delete[] nombre;
    nombre = nullptr;
}

void CFortaleza::LiberarAsaltos() {
    LiberarTodos(&escalas);
    LiberarTodos(&torres);
}

int CFortaleza::PonerNombre(const char* texto, int longitud) {
    // The extra byte is for the terminator added below; the text passed in needs none of its own.
    char* copia = new (std::nothrow) char[longitud + 1];
    if (!copia) {
        return 1;
    }
    std::memcpy(copia, texto, longitud);
    copia[longitud] = '\0';
    // The old name goes only once the copy is complete: a failed allocation keeps it, and the text
    // may even be the current name.
    delete[] nombre;
    nombre = copia;
    return 0;
}

int CFortaleza::AnyadirMuralla(CMuralla* muralla) {
    return AnyadirRegistroPropio(&murallas, muralla, &CMuralla::fortaleza, this);
}

int CFortaleza::AnyadirCara(TCaraMuralla* cara) {
    return AnyadirRegistroPropio(&caras, cara, &TCaraMuralla::fortaleza, this);
}

// The list holds a small record made here, not the access itself. On failure only that record is
// deleted, and End likewise frees the record without touching the access.
int CFortaleza::AnyadirSalida(TAccesoMuralla* acceso) {
    TSalidaFortaleza* salida = new (std::nothrow) TSalidaFortaleza{this, acceso};
    if (!salida || Anyadir(&salidas, salida) != 0) {
        delete salida;
        return 1;
    }
    return 0;
}

int CFortaleza::AnyadirEnganche(TEngancheTorre* enganche) {
    return AnyadirRegistroPropio(&torres, enganche, &TEngancheTorre::fortaleza, this);
}

int CFortaleza::AnyadirEscala(CEscala* escala) {
    return AnyadirRegistroPropio(&escalas, escala, &CEscala::fortaleza, this);
}

void CFortaleza::DarEstructuras(CLista<CEstructura*>* salida) const {
    if (!salida) {
        return;
    }
    for (int32_t i = 0; i < tejados.DarNumElementos(); i++) {
        (void)salida->Anyadir(tejados[i]);
    }
    for (int32_t i = 0; i < puertas.DarNumElementos(); i++) {
        (void)salida->Anyadir(puertas[i]);
    }
}

int CFortaleza::AnyadirGancho(CEstructura* gancho) { return Anyadir(&ganchos, gancho); }
int CFortaleza::AnyadirTejado(CEstructura* tejado) { return Anyadir(&tejados, tejado); }
int CFortaleza::AnyadirPuerta(CPuerta* puerta) { return Anyadir(&puertas, puerta); }
int CFortaleza::AnyadirBarracon(CBarracon* barracon) { return Anyadir(&barracones, barracon); }

bool CFortaleza::ContienePunto(const TVector2D& punto) const {
    if (!mapa || !mapa->ContienePunto(punto)) {
        return false;
    }
    // Truncation gives the cell: (12.7, 5.2) lies in cell (12, 5). The map's own bounds test has
    // already passed, so the cell can be read.
    int x = static_cast<int>(punto.x);
    int y = static_cast<int>(punto.z);
    bool suelo = (mapa->DarPalabra(x, y, false) & FLAG_INTERIOR_FORTALEZA) != 0 ||
                 mapa->DarTerreno(x, y) == MURALLA;
    // Flag and terrain do not say which fortress a cell belongs to; the outline settles that.
    return suelo && PuntoEnPoligono2D(contorno, 4, punto.x, punto.z);
}

bool CFortaleza::EsVistaPor(int jugador) const {
    for (int i = 0; i < puertas.DarNumElementos(); i++) {
        if (puertas[i]->EstaAbiertaPara(jugador)) {
            return true;
        }
    }
    return false;
}

const TAccesoMuralla* CFortaleza::DarAccesoPuerta(const CPuerta* puerta,
                                                  const CMuralla** muralla) const {
    // A null gate gets a zero position that is never used, since the loop condition stops at once
    // and the answer is null.
    const TVector2D posicion = puerta ? puerta->DarPosicion2D() : TVector2D{};
    for (int i = 0; puerta && i < murallas.DarNumElementos(); i++) {
        const CMuralla* seccion = murallas[i];
        // A gate section without accesses is passed over and the search goes on. The out pointer
        // is written only when an access is found, so it keeps its old value otherwise.
        if (seccion->tipo != MURALLA_PUERTA || !seccion->ContienePunto(posicion) ||
            seccion->accesos.DarNumElementos() == 0) {
            continue;
        }
        if (muralla) {
            *muralla = seccion;
        }
        return seccion->accesos[0];
    }
    return nullptr;
}

bool CFortaleza::TieneAsalto() const {
    return ganchos.DarNumElementos() > 0 || torres.DarNumElementos() > 0 ||
           escalas.DarNumElementos() > 0;
}

bool CFortaleza::TieneEntrada() const {
    return puertas.DarNumElementos() > 0 || (TieneAsalto() && TieneSalidas());
}

// With gates, the owner, an ally or a player who knows some gate to be open gets in. Failing that,
// any hook, docked tower or ladder is enough, and unlike TieneEntrada no ground exit is asked for.
// A null civilization counts as player -1, which equals the owner number of an unowned fortress.
bool CFortaleza::EsAccesiblePara(const CCivilizacion* civilizacion) const {
    int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    if (puertas.DarNumElementos() > 0) {
        // Both numbers are checked first, so that -1 is never passed to the alliance lookup.
        bool aliado = duenyo != -1 && jugador >= 0 && JugadoresAliados(duenyo, jugador);
        if (duenyo == jugador || aliado || EsVistaPor(jugador)) {
            return true;
        }
    }
    return TieneAsalto();
}

void CFortaleza::PonerDuenyo(CCivilizacion* civilizacion) {
    duenyo = civilizacion ? civilizacion->DarJugador() : -1;
    for (int i = 0; i < barracones.DarNumElementos(); i++) {
        barracones[i]->CambiarDuenyo(civilizacion);
    }
}

TCaraMuralla* CFortaleza::DarCaraBajoRayo(const TVector3& origen, const TVector3& direccion,
                                          TVector3* punto) const {
    for (int i = 0; i < caras.DarNumElementos(); i++) {
        if (caras[i]->IntersectarRayo(origen, direccion, punto)) {
            return caras[i];
        }
    }
    return nullptr;
}

// Walks the sections in list order and writes no section count here, so loading relies on the same
// sections standing in the same order as when the game was saved.
int CFortaleza::SerializarOcupantes(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    for (int i = 0; i < murallas.DarNumElementos() && resultado == 0; i++) {
        resultado = murallas[i]->SerializarOcupantes(archivo, contexto);
    }
    return resultado;
}

int CFortaleza::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = SerializarOcupantes(archivo, contexto);
    }
    // The order of these calls is the layout of the block for both saving and loading; moving one
    // makes existing saves unreadable.
    SerializarSiOk32(archivo, contexto, &resultado, &duenyo);
    SerializarListaEstructuras(archivo, contexto, &resultado, &ganchos, kCualquierClaseEstructura);
    SerializarListaEstructuras(archivo, contexto, &resultado, &tejados, kCualquierClaseEstructura);
    SerializarListaEstructuras(archivo, contexto, &resultado, &puertas, kCodigoClasePuerta);
    SerializarListaEstructuras(archivo, contexto, &resultado, &barracones, kCodigoClaseBarracon);
    if (resultado == 0) {
        // Loaded ladders and tower records enter their lists without AnyadirEscala or
        // AnyadirEnganche, so the context is what carries the fortress to them. It must be set
        // before they are read.
        contexto->PonerContenedor(this);
    }
    SerializarPropios(archivo, contexto, &resultado, &escalas);
    SerializarPropios(archivo, contexto, &resultado, &torres);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

/*
 * Gives world entities their shared life cycle: identity, position, name, sound emitter,
 * visibility and saving. Init registers the entity in its world and takes the id it answers; End
 * undoes this and frees the name and the emitter, which the entity owns. Loading ends the old
 * state, reads and checks the saved one, then registers again under the saved id. The type code
 * ties the parts together, since the casts to structure, soldier and troop trust it alone.
 */
#include "world/Ente.h"

#include <cstring>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/GestorMemoria.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"

namespace {

// The type code an entity of that class carries once initialised; -1 for a class the saved
// games do not know.
int32_t TipoDeClase(int codigo) {
    // Structures share one type over a whole range of class codes starting at 0; the classes in
    // the switch have one code each.
    if (codigo >= 0 && codigo <= kCodigoClaseEstructuraMaximo) {
        return TIPO_EA;
    }
    switch (codigo) {
    case kCodigoClaseCasillaPradera:
        return TIPO_CASILLA_PRADERA;
    case kCodigoClaseTropa:
        return TIPO_TROPA;
    case kCodigoClaseUnidad:
        return TIPO_UNIDAD;
    case kCodigoClaseCritter:
        return TIPO_CRITTER;
    default:
        return -1;
    }
}

}  // namespace

CEnte::~CEnte() {
    // Does nothing if the entity was already ended, so ending it by hand first is fine.
    End();
}

void CEnte::DarExtension(TExtensionEnte* extension) const {
    *extension = TExtensionEnte{};
}

void CEnte::DarPosicion(const CEnte*, TVector2D* punto, int* idMuralla) const {
    // Either output may be null when the caller does not want it. The base answers -1 as the wall
    // id.
    if (punto) {
        *punto = DarPosicion2D();
    }
    if (idMuralla) {
        *idMuralla = -1;
    }
}

bool CEnte::EsVisiblePara(int jugador) const {
    // One bit per player, so player 3 tests the value 8. The range check comes first because a
    // negative shift is undefined and the mask has 16 bits.
    return jugador >= 0 && jugador < 16 && (mascaraVisibilidad & (1u << jugador)) != 0;
}

bool CEnte::PuedeIrA(const TVector2D&, int, int) const {
    return false;
}

bool CEnte::IntersectaRayo(const TVector3&, const TVector3&, float*) const {
    return false;
}

void CEnte::ActualizarInterpolado(float, float) {}

void CEnte::DibujarDepuracion(IRenderContext*) const {}

void CEnte::Desencolar(int) {}

int CEnte::Init(CMundo* nuevoMundo) {
    // Releases the previous registration, name and emitter, whose pointers are overwritten below
    // without being freed.
    End();
    inicializado = 1;
    mundo = nuevoMundo;
    mapa = mundo ? &mundo->DarMapa() : nullptr;
    posicion = TVector3{};
    angulo = 0.0f;
    mascaraVisibilidad = 0;
    tipo = TIPO_BASE;
    id = mundo ? mundo->RegistrarEnte(this, true, -1) : -1;
    nombre = nullptr;
    emisor = nullptr;
    marcaVisita = 0;
    return 0;
}

void CEnte::End() {
    if (!inicializado) {
        return;
    }
    // The table and name entries go while mundo, id and nombre are still set, because both
    // removals look them up.
    SalirDeTabla();
    QuitarNombre();
    PonerEmisor(nullptr);
    inicializado = 0;
}

void CEnte::SalirDeTabla() {
    // Only its own slot: a loaded copy whose saved id found the slot taken must not free the
    // holder's entry.
    if (mundo && id != -1 && mundo->DarTablaEntes().BuscarHandle(id) == this) {
        mundo->DarTablaEntes().Quitar(id);
    }
}

void CEnte::PonerEmisor(CEmisorSonidos* nuevo) {
    // The entity owns its emitter, so replacing it deletes the old one and passing null just frees
    // it. Setting the same pointer again must not delete it.
    if (emisor != nuevo) {
        delete emisor;
    }
    emisor = nuevo;
}

void CEnte::QuitarNombre() {
    if (!nombre) {
        return;
    }
    if (mundo) {
        CLista<CEnte*>& lista = mundo->DarEntesConNombre();
        CTablaHash<CMundo::TNodoEnte*>& tabla = mundo->DarNombresEntes();
        CMundo::TNodoEnte* registrado = tabla.BuscarElemento(nombre);
        // Another entity may be registered under the same text, so the table entry goes only if it
        // is this one's. The list is searched by entity and needs no such test.
        if (registrado && registrado->elemento == this) {
            tabla.Quitar(nombre);
        }
        lista.QuitarNodo(lista.Buscar(this));
    }
    // Freed last because the lookups above use the text as their key.
    Liberar(nombre);
    nombre = nullptr;
}

void CEnte::PonerNombre(const char* nuevo) {
    // The old name is freed before the new one is copied, so the argument must not point into the
    // present name. A null or empty text just removes the name, as does a failed allocation.
    QuitarNombre();
    if (!nuevo || !nuevo[0]) {
        return;
    }
    size_t longitud = std::strlen(nuevo);
    nombre = static_cast<char*>(Reservar(longitud + 1));
    if (!nombre) {
        return;
    }
    std::memcpy(nombre, nuevo, longitud + 1);
    RegistrarNombre();
}

void CEnte::RegistrarNombre() {
    if (mundo && nombre) {
        mundo->RegistrarNombreEnte(this, nombre);
    }
}

int CEnte::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    bool cargando = !archivo->Escribiendo();
    if (cargando) {
        // Leaves the world's tables before the id and name change, since End finds its entries by
        // the old values.
        End();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    // Type, mask and id pass through locals, so on loading the members change only after all
    // checks succeed. Position and angle are read in place.
    int tipoGuardado = tipo;
    int mascara = mascaraVisibilidad;
    int idGuardado = id;
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &posicion) || SerializarFinito(archivo, &angulo) ||
                    archivo->SerializarEntero(&tipoGuardado) || archivo->SerializarWord(&mascara) ||
                    archivo->SerializarEntero(&idGuardado);
    }
    // The type code decides which class the entity is taken for (troop, soldier, structure):
    // a loaded one must be its own class's, or the base code an entity has before its class's
    // Init.
    if (resultado == 0 && cargando && tipoGuardado != TIPO_BASE &&
        tipoGuardado != TipoDeClase(DarCodigoClase())) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarNombre(archivo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado != 0 || !cargando) {
        if (cargando) {
            // The entity is not initialised at this point, so a later End would return early and
            // not free a name that had been read.
            Liberar(nombre);
            nombre = nullptr;
        }
        return resultado;
    }
    tipo = tipoGuardado;
    mascaraVisibilidad = static_cast<uint16_t>(mascara);
    inicializado = 1;
    mundo = contexto->DarMundo();
    mapa = mundo ? &mundo->DarMapa() : nullptr;
    emisor = nullptr;
    marcaVisita = 0;
    id = idGuardado;
    if (mundo && id != -1) {
        // Registers under the saved id instead of asking for a new one, so references saved as ids
        // can still match.
        mundo->RegistrarEnte(this, false, id);
    }
    // Waits until here because registering needs mundo, which SerializarNombre does not have yet
    // while loading.
    RegistrarNombre();
    return 0;
}

// The name as a heap text: its own block with a presence byte, the length and the characters.
int CEnte::SerializarNombre(CArchivo* archivo) {
    int resultado = SaltarBloqueArchivo(archivo);
    bool presente = nombre != nullptr;
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&presente);
    }
    if (resultado == 0 && presente) {
        int longitud = nombre ? static_cast<int>(std::strlen(nombre)) : 0;
        resultado = archivo->SerializarEntero(&longitud);
        if (resultado == 0 && !archivo->Escribiendo()) {
            // Checked before reserving, so a damaged length does not decide the size of the
            // allocation.
            if (!CuentaLegible(archivo, longitud, 1)) {
                return 1;
            }
            nombre = static_cast<char*>(Reservar(static_cast<size_t>(longitud) + 1));
            if (!nombre) {
                return 1;
            }
            // The terminator is not in the file: "Ana" is saved as length 3 and three characters,
            // and takes four bytes here.
            nombre[longitud] = '\0';
        }
        if (resultado == 0 && longitud > 0) {
            resultado = archivo->SerializarBytes(nombre, 1, longitud);
        }
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

void CEnte::MarcarVisitado() {
    // Visiting copies the world's current mark. Once that mark takes another value, entities
    // holding the old one count as unvisited without being walked.
    marcaVisita = mundo ? mundo->DarMarcaVisita() : 0;
}

bool CEnte::EstaVisitado() const {
    return mundo && marcaVisita == mundo->DarMarcaVisita();
}

bool CEnte::EstaCercaDe(const CEnte* otro, float distancia) const {
    TVector2D diferencia = DarPosicion2D().Diferencia(otro->DarPosicion2D());
    // Compares squares to avoid a root, and strictly: at an offset of (3, 4) a distance of 5 is
    // not near, since 25 is not above 25.
    return distancia * distancia > diferencia.ModuloCuadrado();
}

bool CEnte::EsEsquivable() const {
    // A structure answers from its definition's flag, or false without a definition; a soldier
    // decides for itself, and other types are not avoidable.
    if (const CEstructura* estructura = ComoEstructura()) {
        const TDefEstructura* definicion = estructura->DarDefEstructura();
        return definicion && (definicion->flags & FLAG_ESQUIVABLE_ESTRUCTURA) != 0;
    }
    return tipo == TIPO_UNIDAD && static_cast<const CUnidad*>(this)->EsEsquivable();
}

// The static cast is valid only while the type code matches the real class, which is why
// Serializar refuses a foreign code. An entity still carrying the base code gets null from this
// and the casts below.
CEstructura* CEnte::ComoEstructura() {
    return tipo == TIPO_EA ? static_cast<CEstructura*>(this) : nullptr;
}

const CEstructura* CEnte::ComoEstructura() const {
    return tipo == TIPO_EA ? static_cast<const CEstructura*>(this) : nullptr;
}

CUnidad* CEnte::ComoUnidad() {
    return tipo == TIPO_UNIDAD ? static_cast<CUnidad*>(this) : nullptr;
}

CTropa* CEnte::ComoTropa() {
    return tipo == TIPO_TROPA ? static_cast<CTropa*>(this) : nullptr;
}

float DistanciaPlano2(const CEnte* a, const CEnte* b) {
    return DistanciaPlano2(a->DarPosicion2D(), b->DarPosicion2D());
}

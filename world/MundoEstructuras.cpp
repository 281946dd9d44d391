// The mission file's structure blocks: each makes the structure class of its definition's kind,
// places it, lists it on the logic map and, for a path obstacle, files its obstacle with the
// world.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Geometria.h"
#include "base/Mensajes.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "structures/Puente.h"
#include "structures/Puerta.h"
#include "structures/Tejado.h"
#include "structures/TorreDefensa.h"
#include "troops/Civilizacion.h"
#include "world/BloqueMision.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Turns one *ESTRUCTURA block into a structure standing in the world. CMundo::LeerEstructura lets
// LeerValor gather the block's values in a TEstructuraLeida, and CrearEstructuraLeida then picks a
// helper by the kind word of the named definition. Each helper makes, initialises and lists its
// structure, and gives null when one of those steps fails. Only a structure that came through gets
// its names, its refreshed graphic and its path obstacle, so those last steps can count on a
// listed structure.
enum TClaveEstructura : int32_t {
    EST_POSICION = 1,
    EST_ORIENTACION,
    EST_HABITANTES,
    EST_MAX_HABITANTES,
    EST_VEL_REGENERACION,
    EST_NOMBRE,
    EST_DEFINICION,
    EST_TROPA_ESPECIAL,
    EST_VISUAL,
    EST_PUNTO_ENTRADA,
    EST_PUNTO_SALIDA,
    EST_PUNTO_ANEXO,
    EST_CIVILIZACION,
    EST_PUEBLO_GUARNICION,
    EST_GENERADOR,
    EST_TIPO_CONSTRUCCION,
    EST_NOMBRE_LEGIBLE,
};

// LeerValor switches on these ids. A new keyword needs an enum value, a row here and a case there;
// without the case its default drops the keyword.
const TPalabraClave kClavesEstructura[] = {
    {EST_POSICION, "*POSICION"},
    {EST_ORIENTACION, "*ORIENTACION"},
    {EST_HABITANTES, "*HABITANTES"},
    {EST_MAX_HABITANTES, "*MAX_HABITANTES"},
    {EST_VEL_REGENERACION, "*VEL_REGENERACION"},
    {EST_NOMBRE, "*NOMBRE"},
    {EST_DEFINICION, "*DEFINICION"},
    {EST_TROPA_ESPECIAL, "*TROPA_ESPECIAL"},
    {EST_VISUAL, "*VISUAL"},
    {EST_PUNTO_ENTRADA, "*PUNTO_ENTRADA"},
    {EST_PUNTO_SALIDA, "*PUNTO_SALIDA"},
    {EST_PUNTO_ANEXO, "*PUNTO_ANEXO"},
    {EST_CIVILIZACION, "*CIVILIZACION_ESTR"},
    {EST_PUEBLO_GUARNICION, "*PUEBLO_GUARNICION"},
    {EST_GENERADOR, "*GENERADOR"},
    {EST_TIPO_CONSTRUCCION, "*TIPO_CONSTRUCCION"},
    {EST_NOMBRE_LEGIBLE, "*NOMBRE_LEGIBLE"},
};

// The block's values with their defaults.
struct TEstructuraLeida {
    TVector3 posicion;
    float orientacion = 0.0f;
    // -1 stands for a number the block leaves out. LeerValor gives the reader the same -1 as
    // fallback, and ColocarPueblo tests for it before it compares the maximum.
    int habitantes = -1;
    int maxHabitantes = -1;
    int regeneracion = -1;
    // An empty text means that the keyword was absent: CivilizacionLeida and LeerEstructura test
    // the first character for it.
    char nombre[kTamPalabraMision] = {};
    char definicion[kTamPalabraMision] = {};
    char visual[kTamPalabraMision] = {};
    char civilizacion[kTamPalabraMision] = {};
    char pueblo[kTamPalabraMision] = {};
    char generador[kTamPalabraMision] = {};
    char tipoConstruccion[kTamPalabraMision] = {};
    char nombreLegible[kTamPalabraMision] = {};
    // The block's local points; null where it gives none (the definition's then hold).
    TVector3 puntos[3];
    // Kept apart from the points because a given point may well be the origin, so its value cannot
    // tell given from absent.
    bool conPunto[3] = {false, false, false};
    // Each *TROPA_ESPECIAL with a known unit type adds to this list, so the keyword may be
    // repeated. Only ColocarPueblo passes the list on.
    CLista<TDefUnidad*> especiales;

    // i is one of the PUNTO_ indices below. The pointer leads into this object, so it holds no
    // longer than the read block does.
    const TVector3* Punto(int i) const { return conPunto[i] ? &puntos[i] : nullptr; }
};

// Indices into puntos and conPunto. Both arrays have three places, so a further kind of point
// needs them enlarged.
enum { PUNTO_ENTRADA, PUNTO_SALIDA, PUNTO_ANEXO };

// formato must hold exactly one %s, which nombre fills. The buffer has room for a full mission
// word and 64 characters of fixed text; snprintf cuts what is longer and still closes the string.
void Avisar(const char* formato, const char* nombre) {
    char texto[kTamPalabraMision + 64];
    std::snprintf(texto, sizeof texto, formato, nombre);
    MostrarMensaje(texto, "Error", 0);
}

// Stores the value of one keyword. The reader stands just after that keyword, and each case must
// take exactly the values that belong to it, because the search for the next keyword goes on from
// there. A keyword given twice keeps its last value, except *TROPA_ESPECIAL, which adds.
void LeerValor(int32_t id, CLectorDatos* lector, TEstructuraLeida* leida) {
    switch (id) {
    case EST_POSICION: leida->posicion = LeerPunto3Mision(lector); break;
    case EST_ORIENTACION:
        lector->LeerFloat(&leida->orientacion, 0.0f);
        // Normalised as it is read, so that each Init gets the angle in one form whatever the file
        // says.
        NormalizarAnguloPi(&leida->orientacion);
        break;
    case EST_HABITANTES: lector->LeerEntero(&leida->habitantes, -1); break;
    case EST_MAX_HABITANTES: lector->LeerEntero(&leida->maxHabitantes, -1); break;
    case EST_VEL_REGENERACION: lector->LeerEntero(&leida->regeneracion, -1); break;
    case EST_NOMBRE: LeerPalabraMision(lector, leida->nombre, kTamPalabraMision); break;
    case EST_DEFINICION: LeerPalabraMision(lector, leida->definicion, kTamPalabraMision); break;
    case EST_VISUAL: LeerPalabraMision(lector, leida->visual, kTamPalabraMision); break;
    case EST_CIVILIZACION:
        LeerPalabraMision(lector, leida->civilizacion, kTamPalabraMision);
        break;
    case EST_PUEBLO_GUARNICION: LeerPalabraMision(lector, leida->pueblo, kTamPalabraMision); break;
    case EST_GENERADOR: LeerPalabraMision(lector, leida->generador, kTamPalabraMision); break;
    case EST_TIPO_CONSTRUCCION:
        LeerPalabraMision(lector, leida->tipoConstruccion, kTamPalabraMision);
        break;
    case EST_NOMBRE_LEGIBLE:
        LeerPalabraMision(lector, leida->nombreLegible, kTamPalabraMision);
        break;
    case EST_PUNTO_ENTRADA:
    case EST_PUNTO_SALIDA:
    case EST_PUNTO_ANEXO: {
        // The id picks the index: *PUNTO_SALIDA gives 1, so puntos[1] and conPunto[1] are set
        // together. The last arm is taken without a test, so another keyword added to this case
        // would land in PUNTO_ANEXO.
        const int i = id == EST_PUNTO_ENTRADA ? PUNTO_ENTRADA
                      : id == EST_PUNTO_SALIDA ? PUNTO_SALIDA
                                               : PUNTO_ANEXO;
        leida->puntos[i] = LeerPunto3Mision(lector);
        leida->conPunto[i] = true;
        break;
    }
    case EST_TROPA_ESPECIAL: {
        char tipo[kTamPalabraMision] = {};
        LeerPalabraMision(lector, tipo, kTamPalabraMision);
        if (TDefUnidad* unidad = BuscarDefUnidad(tipo)) {
            // Out of memory the type is left out, as an unknown one is.
            (void)leida->especiales.Anyadir(unidad);
        } else {
            // An unknown unit costs only its own entry and a message; the rest of the block is
            // still read and the structure still made.
            Avisar("Unidad especial %s no definida", tipo);
        }
        break;
    }
    default: break;
    }
}

// Every structure of a kind the mission places: the base placing with its kind word, and the
// extra points where the block gives its own.
template <class T>
T* Colocar(const TEstructuraLeida& leida, CMundo* mundo, const char* definicion) {
    // definicion is a parameter of its own because a scaffold passes the type it builds instead of
    // the block's definition. Without memory the Init is skipped and null is returned; an Init
    // that gives anything but 0 has its object deleted here.
    auto* estructura = new (std::nothrow) T;
    if (estructura && estructura->Init(leida.posicion, leida.orientacion, definicion,
                                       leida.nombre, mundo, true) != 0) {
        delete estructura;
        return nullptr;
    }
    return estructura;
}

// The civilization the block names; an unknown name gives the world's first one, and none is
// named when the block gives no name.
CCivilizacion* CivilizacionLeida(CMundo* mundo, const char* nombre) {
    // An absent name has to leave here, or the fallback below would give it the first
    // civilization.
    if (nombre[0] == '\0') {
        return nullptr;
    }
    CCivilizacion* civilizacion = mundo->BuscarObjetoPorNombre(nombre);
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    // In a world without civilizations the result stays null. ColocarGuarnicion refuses that,
    // while ColocarBarracon hands it on to the Init.
    if (!civilizacion && civilizaciones.DarNumElementos() > 0) {
        civilizacion = civilizaciones[0];
    }
    return civilizacion;
}

// The structure goes on the map's lists through listar (its new count, -1 on failure); a
// structure that cannot be listed is destroyed.
template <class T, class FListar>
T* Listar(T* estructura, FListar listar) {
    // A null passes through without a call to listar, so callers need no test between placing and
    // listing. Since the structure may be deleted here, a caller must go on with the returned
    // pointer and not with the one it passed in.
    if (estructura && listar(estructura) < 0) {
        delete estructura;
        return nullptr;
    }
    return estructura;
}

// Makes a gate or a roof and ties it to the fortress found at the block's position. The links are
// set before the listing, so the map receives the structure already joined to its fortress. Map
// points are the world's x and z: a position of (10, 3, 25) is looked up at (10, 25).
CEstructura* ColocarEnFortaleza(CMundo* mundo, const TEstructuraLeida& leida, bool esPuerta) {
    CMapaLogico& mapa = mundo->DarMapa();
    const TVector2D punto = CrearVector2D(leida.posicion.x, leida.posicion.z);
    CFortaleza* fortaleza = mapa.DarFortalezaEnPunto(punto);
    // Without a fortress at the point the index is -1 and the structure is made all the same; the
    // map's listing call then decides whether it stays.
    const int32_t indice = fortaleza ? fortaleza->indice : -1;
    if (esPuerta) {
        CPuerta* puerta = Colocar<CPuerta>(leida, mundo, leida.definicion);
        if (puerta) {
            puerta->PonerFortaleza(fortaleza);
        }
        return Listar(puerta, [&](CPuerta* p) { return mapa.AnyadirPuerta(indice, p); });
    }
    CTejado* tejado = Colocar<CTejado>(leida, mundo, leida.definicion);
    if (tejado) {
        tejado->PonerFortaleza(fortaleza);
        tejado->PonerMurallaPuerta(mapa.DarMurallaEnPunto(punto, true));
    }
    return Listar(tejado, [&](CTejado* t) { return mapa.AnyadirTejado(indice, t); });
}

// A village of the block's population (a maximum it gives raised to the inhabitants when
// smaller; none given is the village definition's), troop types and village definition
// (*VISUAL).
CPueblo* ColocarPueblo(const TEstructuraLeida& leida, CMundo* mundo) {
    auto* pueblo = new (std::nothrow) CPueblo;
    // With 40 inhabitants a maximum of 30 becomes 40 and one of 60 stays 60. The -1 must be kept
    // out of the comparison, or it would also become 40 and the definition's own maximum would be
    // lost.
    const int32_t maximo = leida.maxHabitantes == -1
                               ? -1
                               : std::max(leida.maxHabitantes, leida.habitantes);
    // A village has a longer Init of its own and so cannot go through Colocar, but the rule is the
    // same: a result other than 0 deletes it.
    if (pueblo && pueblo->Init(leida.posicion, leida.orientacion, leida.definicion, leida.nombre,
                               mundo, leida.habitantes, maximo, leida.regeneracion,
                               &leida.especiales, leida.visual) != 0) {
        delete pueblo;
        return nullptr;
    }
    return pueblo;
}

// A barracks of the block's civilization and population; the generator fills the values the
// block leaves out.
CBarracon* ColocarBarracon(const TEstructuraLeida& leida, CMundo* mundo,
                           CCivilizacion* civilizacion) {
    auto* barracon = new (std::nothrow) CBarracon;
    // civilizacion is null when the block names none. The numbers may still be -1 here and, unlike
    // a village's, the maximum is not raised to the inhabitants.
    if (barracon && barracon->Init(leida.posicion, leida.orientacion, leida.definicion,
                                   leida.nombre, mundo, civilizacion, leida.habitantes,
                                   leida.maxHabitantes, leida.regeneracion, leida.generador) != 0) {
        delete barracon;
        return nullptr;
    }
    return barracon;
}

// Places the kinds that take entry and exit points from the block. tipo must be the definition's
// own kind word, since it is compared with interned names. Whatever is neither village nor tower
// becomes a barracks, so the caller must have sorted out other kinds.
CEstructura* ColocarConDuenyo(CMundo* mundo, const TEstructuraLeida& leida, const char* tipo) {
    CMapaLogico& mapa = mundo->DarMapa();
    CEstructura* estructura = nullptr;
    if (tipo == NombreInterno("PUEBLO")) {
        CPueblo* pueblo = ColocarPueblo(leida, mundo);
        estructura = Listar(pueblo, [&](CPueblo* p) { return mapa.AnyadirPueblo(p); });
    } else if (tipo == NombreInterno("TORRE_DEFENSA")) {
        CTorreDefensa* torre = Colocar<CTorreDefensa>(leida, mundo, leida.definicion);
        estructura = Listar(torre, [&](CTorreDefensa* t) { return mapa.AnyadirTorreDefensa(t); });
    } else {
        CBarracon* barracon =
            ColocarBarracon(leida, mundo, CivilizacionLeida(mundo, leida.civilizacion));
        estructura = Listar(barracon, [&](CBarracon* b) { return mapa.AnyadirBarracon(b); });
    }
    // The points are set after the listing, so a structure that Listar destroyed is not touched. A
    // point the block leaves out is passed as null.
    if (estructura) {
        estructura->PonerPuntoEntrada(leida.Punto(PUNTO_ENTRADA));
        estructura->PonerPuntoSalida(leida.Punto(PUNTO_SALIDA));
        // Only a village takes the third point; on a tower or a barracks *PUNTO_ANEXO is read and
        // has no effect.
        if (tipo == NombreInterno("PUEBLO")) {
            estructura->PonerPuntoAnexo(leida.Punto(PUNTO_ANEXO));
        }
    }
    return estructura;
}

// A garrison needs its civilization and its village; without either nothing is made.
CEstructura* ColocarGuarnicion(CMundo* mundo, const TEstructuraLeida& leida) {
    CCivilizacion* civilizacion = CivilizacionLeida(mundo, leida.civilizacion);
    // The village must already be in the world's name table when this block is read, so its own
    // block has to come earlier in the file.
    CMundo::TNodoEnte* nodo = mundo->DarNombresEntes().BuscarElemento(leida.pueblo);
    CEstructura* pueblo = nodo && nodo->elemento ? nodo->elemento->ComoEstructura() : nullptr;
    // Both are tested before anything is allocated, so there is nothing to undo. A misspelt
    // civilization gets past this test by way of the world's first one; an absent one does not.
    if (!civilizacion || !pueblo) {
        return nullptr;
    }
    auto* guarnicion = new (std::nothrow) CGuarnicion;
    if (guarnicion && guarnicion->Init(leida.posicion, leida.orientacion, leida.definicion,
                                       leida.nombre, mundo, pueblo, civilizacion) != 0) {
        delete guarnicion;
        return nullptr;
    }
    guarnicion = Listar(guarnicion, [&](CGuarnicion* g) {
        return mundo->DarMapa().AnyadirEstructuraPropia(g);
    });
    if (guarnicion) {
        // The link back is written last, so a garrison that could not be listed leaves no handle
        // in its village.
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
    }
    return guarnicion;
}

// A scaffold placed by the mission builds the structure its block names, for nobody, and stands
// with 1 hit point.
CEstructura* ColocarAndamio(CMundo* mundo, const TEstructuraLeida& leida) {
    // *DEFINICION has done its work once it led to this branch; the type placed is the one of
    // *TIPO_CONSTRUCCION.
    CAndamio* andamio = Colocar<CAndamio>(leida, mundo, leida.tipoConstruccion);
    andamio = Listar(andamio, [&](CAndamio* a) { return mundo->DarMapa().AnyadirAndamio(a); });
    if (andamio) {
        // Set last, so that nothing done while placing or listing replaces the 1.
        andamio->PonerVida(1);
    }
    return andamio;
}

// Chooses the helper by the definition's kind word. A definition that is not found leaves tipo
// null and every es() test false, so an unknown name and an unknown kind both end in the message
// at the bottom. A helper that fails returns null without that message.
CEstructura* CrearEstructuraLeida(CMundo* mundo, const TEstructuraLeida& leida) {
    const TDefEstructura* definicion = BuscarDefEstructura(leida.definicion);
    const char* tipo = definicion ? definicion->tipo : nullptr;
    const auto es = [tipo](const char* palabra) { return tipo && tipo == InternarNombre(palabra); };
    CMapaLogico& mapa = mundo->DarMapa();
    if (es("ATACABLE")) {
        CEstructura* estructura = Colocar<CEstructura>(leida, mundo, leida.definicion);
        return Listar(estructura, [&](CEstructura* e) { return mapa.AnyadirEstructuraPropia(e); });
    }
    if (es("PUENTE")) {
        CPuente* puente = Colocar<CPuente>(leida, mundo, leida.definicion);
        return Listar(puente, [&](CPuente* p) { return mapa.AnyadirPuente(p); });
    }
    if (es("PUERTA") || es("TEJADO")) {
        return ColocarEnFortaleza(mundo, leida, es("PUERTA"));
    }
    // ColocarConDuenyo has no test for the barracks, so a kind added to this line needs a branch
    // of its own there.
    if (es("PUEBLO") || es("TORRE_DEFENSA") || es("BARRACON")) {
        return ColocarConDuenyo(mundo, leida, tipo);
    }
    if (es("GUARNICION")) {
        return ColocarGuarnicion(mundo, leida);
    }
    if (es("ANDAMIO")) {
        return ColocarAndamio(mundo, leida);
    }
    Avisar("Estructura %s no definida", leida.definicion);
    return nullptr;
}

// The path obstacle of a structure whose definition asks for one: a box when both half sizes
// are set, else a circle; a scaffold takes the half sizes of what it builds, and one that builds
// a bridge has none.
void CrearObstaculo(CMundo* mundo, CEstructura* estructura, const TDefEstructura* obra) {
    const TDefEstructura* definicion = estructura->DarDefEstructura();
    // Without the flag the structure simply stands without an obstacle. No exit of this function
    // tells the caller that none was made.
    if (!definicion || (definicion->flags & FLAG_ESQUIVABLE_ESTRUCTURA) == 0) {
        return;
    }
    const TDefEstructura* medidas = definicion;
    // The flag above was that of the structure's own definition. A scaffold only borrows the
    // measures, and keeps its own when *TIPO_CONSTRUCCION names no known definition.
    if (estructura->EsAndamio()) {
        if (static_cast<const CAndamio*>(estructura)->ConstruyePuente()) {
            return;
        }
        medidas = obra ? obra : definicion;
    }
    auto* obstaculo = new (std::nothrow) CObstaculo;
    if (!obstaculo) {
        return;
    }
    // The definition's Y is the world's z here. Sizes of 4 and 2 give a box, 4 and 0 a circle; the
    // radius and both half sizes are filled in either way.
    const bool caja = medidas->anchoRodeoX != 0.0f && medidas->anchoRodeoY != 0.0f;
    obstaculo->tipo = caja ? OBSTACULO_CAJA : OBSTACULO_CIRCULO;
    obstaculo->centro = estructura->DarCentro();
    obstaculo->radio = estructura->DarRadio();
    obstaculo->mitadX = medidas->anchoRodeoX;
    obstaculo->mitadZ = medidas->anchoRodeoY;
    obstaculo->angulo = estructura->DarAngulo();
    obstaculo->duenyo = estructura->DarHandle();
    CTablaIds<CObstaculo>& tabla = mundo->DarTablaObstaculos();
    obstaculo->id = tabla.DarSiguienteId();
    // The obstacle knows its id and the entity table before it is inserted, so whoever finds it
    // through the table finds it complete.
    obstaculo->PonerTablaEntes(&mundo->DarTablaEntes());
    if (tabla.Insertar(obstaculo->id, obstaculo) != 0) {
        delete obstaculo;
        return;
    }
    // The table holds the obstacle by now, so a failure takes it out by its id; a plain delete
    // would leave the table with a dangling entry.
    if (mundo->AnyadirObstaculo(obstaculo) < 0) {
        mundo->QuitarObstaculo(obstaculo->id);
        return;
    }
    // Written only when both the table and the world have the obstacle; after a failure above the
    // structure's obstacle id is left as it was.
    estructura->PonerIdObstaculo(obstaculo->id);
}

}  // namespace

// A block that makes no structure is passed over: its result tells the mission reader, which
// goes on with the next block.
int CMundo::LeerEstructura(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesEstructura);
    if (!bloque.Abierto()) {
        return 1;
    }
    TEstructuraLeida leida;
    int32_t id;
    // The whole block is read before anything is made, because *DEFINICION, which decides the
    // class, may stand after the values that class needs.
    while (bloque->SiguientePalabraClave(&id)) {
        LeerValor(id, bloque.Lector(), &leida);
    }
    CEstructura* estructura = CrearEstructuraLeida(this, leida);
    // The list has served its purpose once the Init has run, and it is reset before the early
    // return so that both paths do it.
    leida.especiales.Init();
    if (!estructura) {
        return 1;
    }
    if (leida.nombreLegible[0] != '\0') {
        // The block gives the key of a text, and DarTexto looks up the words to show.
        estructura->PonerNombreLegible(DarTexto(leida.nombreLegible));
    }
    // A scaffold is left out of this step, though Colocar has already passed the name to its Init.
    if (leida.nombre[0] != '\0' && !estructura->EsAndamio()) {
        estructura->PonerNombre(leida.nombre);
    }
    estructura->RefrescarGrafico(false);
    estructura->HacerConocidaPorTodos();
    // The definition looked up here matters to a scaffold only. A missing obstacle does not change
    // the result: the structure stands and 0 is returned.
    CrearObstaculo(this, estructura, BuscarDefEstructura(leida.tipoConstruccion));
    return 0;
}

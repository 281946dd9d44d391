/*
 * Turns definition files into registry records: a keyword table gives each top-level word an id,
 * and the id picks the reader that consumes the record. An include word enters the same loader
 * again with the named file, so its records are read at that point, while a guard counts the
 * nesting. The full load empties the registry, walks a fixed table of files in order and stops at
 * the first failure. The power range of the units is computed last, when every file has been read.
 */
#include "defs/FicheroDefiniciones.h"

#include <iterator>

#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefModelo.h"
#include "defs/DefProyectil.h"
#include "defs/DefPueblo.h"
#include "defs/DefRaza.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"

namespace {

// An id has to agree between kClaves and the switch in LeerRegistro, and none may equal
// kIdPalabraDesconocida, which LeerFicheroDatos passes over.
enum : int32_t {
    PC_ARMA = 1,
    PC_UNIDAD = 26,
    PC_RAZA = 45,
    PC_INCLUDE = 129,
    PC_ESTRUCTURA = 130,
    PC_TIPO_TERRENO = 133,
    PC_VISUAL = 137,
    PC_PUEBLO = 139,
    PC_HABILIDAD = 157,
    PC_PROYECTIL = 192,
    PC_SONIDO = 217,
    PC_GRUPO_SONIDOS = 250,
};

// Two words may share an id and so a reader: *CRITTER is read as a unit and *BARRACON as a
// *PUEBLO. The sound words are listed so that they count as known: a file with nothing else still
// ends with status 0.
const TPalabraClave kClaves[] = {
    {PC_INCLUDE, "*INCLUDE"},
    {PC_UNIDAD, "*UNIDAD"},
    {PC_UNIDAD, "*CRITTER"},
    {PC_ARMA, "*ARMA"},
    {PC_RAZA, "*RAZA"},
    {PC_ESTRUCTURA, "*ESTRUCTURA"},
    {PC_PUEBLO, "*PUEBLO"},
    {PC_PUEBLO, "*BARRACON"},
    {PC_TIPO_TERRENO, "*TIPO_TERRENO"},
    {PC_VISUAL, "*VISUAL"},
    {PC_HABILIDAD, "*HABILIDAD"},
    {PC_PROYECTIL, "*PROYECTIL"},
    {PC_SONIDO, "*SONIDO"},
    {PC_GRUPO_SONIDOS, "*GRUPO_SONIDOS"},
};

// The nested load opens a reader of its own, so the including file goes on after this line. A
// missing or refused name gives 1.
int LeerInclude(CLectorDatos* lector) {
    char fichero[kLongitudTextoDefinicion];
    return LeerNombreInclude(lector, fichero) ? CargarFicheroDefiniciones(fichero) : 1;
}

// The record that follows a top-level keyword. Sound records belong to the sound definitions
// file and are passed over here: their blocks are skipped by the next keyword search.
int LeerRegistro(int32_t id, CLectorDatos* lector) {
    switch (id) {
    case PC_INCLUDE: return LeerInclude(lector);
    case PC_UNIDAD: return LeerDefUnidad(lector);
    case PC_ARMA: return LeerDefArma(lector);
    case PC_PROYECTIL: return LeerDefProyectil(lector);
    case PC_RAZA: return LeerDefRaza(lector);
    case PC_ESTRUCTURA: return LeerDefEstructura(lector);
    case PC_PUEBLO: return LeerDefPueblo(lector);
    case PC_TIPO_TERRENO: return LeerDefTipoTerreno(lector);
    case PC_VISUAL: return LeerDefVisual(lector);
    case PC_HABILIDAD: return LeerDefHabilidad(lector);
    default: return 0;
    }
}

// The formations go through their own reader; the model catalogue, which the visuals name, is
// optional: without it the models have no animations, and the game still has its definitions.
constexpr const char* kFicheroFormaciones = "Def\\Formaciones.dat";
constexpr TFicheroDefiniciones kFicherosJuego[] = {
    {"Def\\DefArmas.dat", "CModoAplicacionJuego::Error cargando las armas"},
    {kFicheroFormaciones, "CModoAplicacionJuego::Error cargando Formaciones.dat"},
    {"Def\\DefVisuales.dat", "CModoAplicacionJuego::Error cargando los datos visuales"},
    {kFicheroModelos, nullptr},
    {"Def\\DefUnidades.dat", "CModoAplicacionJuego::Error cargando las unidades"},
    {"Def\\DefRazas.dat", "CModoAplicacionJuego::Error cargando las razas"},
    {"Def\\DefCritters.dat", "CModoAplicacionJuego::Error cargando los critters"},
    {"Def\\DefEstructuras.dat", "CModoAplicacionJuego::Error cargando las estructuras"},
    {"Def\\DefPueblos.dat", "CModoAplicacionJuego::Error cargando los pueblos"},
    {"Def\\DefHabilidades.dat", "CModoAplicacionJuego::Error cargando las habilidades"},
    {"Def\\DefProyectiles.dat", "CModoAplicacionJuego::Error cargando los proyectiles"},
    {"Def\\ConfigTerrenos.dat", "CModoAplicacionJuego: Error cargando los tipos de terreno"},
};

// These comparisons are between pointers, not texts: they work because kFicherosJuego holds the
// very same constants. The models' result is dropped here, which is why their entry can have a
// null error text.
int CargarFicheroJuego(const char* fichero) {
    if (fichero == kFicheroModelos) {
        CargarDefModelos(fichero);
        return 0;
    }
    return fichero == kFicheroFormaciones ? CargarFormaciones(fichero)
                                          : CargarFicheroDefiniciones(fichero);
}

}  // namespace

int CargarFicheroDefiniciones(const char* fichero) {
    // The guard must live until the read ends, so that files included meanwhile count as nested.
    // The outermost file counts too: with a limit of 16, it and 15 nested includes are read, and
    // the next one returns 1.
    CGuardaInclude guarda(fichero);
    if (!guarda.Permitido()) {
        return 1;
    }
    // Unknown keywords are skipped with their values and leave the status as it was.
    return LeerFicheroDatos(fichero, kClaves, false, LeerRegistro);
}

int CargarDefinicionesJuego(const TFicheroDefiniciones** fallido) {
    if (ReiniciarDefiniciones() != 0) {
        // No file has been opened yet; the first entry stands in so that the caller still has a
        // message to show.
        if (fallido != nullptr) *fallido = &kFicherosJuego[0];
        return 1;
    }
    for (const TFicheroDefiniciones& definiciones : kFicherosJuego) {
        if (const int resultado = CargarFicheroJuego(definiciones.fichero); resultado != 0) {
            if (fallido != nullptr) *fallido = &definiciones;
            return resultado;
        }
    }
    CalcularRangoPotenciaUnidades();
    return 0;
}

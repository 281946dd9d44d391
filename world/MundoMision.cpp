// The mission file: a keyword text file whose top-level records open the blocks that fill the
// world. Each block has its own keyword table and reader; a block reader that fails stops the
// mission, except inside a difficulty variant, which only ends that variant.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "base/GestorMemoria.h"
#include "base/LectorDatos.h"
#include "base/PoolMemoria.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroRutas.h"
#include "defs/Definiciones.h"
#include "troops/Ruta.h"
#include "world/BloqueMision.h"
#include "world/ICamara.h"
#include "world/IConfiguracionJuego.h"
#include "world/IEscenarioVisual.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/SonidoAmbiente.h"

namespace {

// Reads a mission by going down through nested blocks. LeerMision sets the keyword rules,
// LeerBloqueMision hands each record to its reader, and that reader opens a CBloqueMision with its
// own table and passes what it gathers to the world's lists, the emitter, the camera or the
// scenery. A result of 0 means go on; another travels back up and ends the load, except from
// structures and variants, whose results are dropped. Order in the file matters in places: *TIPO
// before *DATA in a zone, *NODOS before the nodes of a camera path, *DIFICULTAD before the records
// it governs.
enum TClaveMision : int32_t {
    MIS_CRITTER = 1,
    MIS_CIVILIZACION = 2,
    MIS_NOMBRE_MISION = 13,
    MIS_ESCENARIO = 14,
    MIS_ZONA_LOGICA = 38,
    MIS_SISTEMAS_PARTICULAS = 42,
    MIS_ESTRUCTURA = 43,
    MIS_GRUPO_EMPLAZAMIENTOS = 54,
    MIS_SONIDO = 56,
    MIS_MUSICA = 59,
    MIS_MUSICA_BATALLA = 60,
    MIS_BANCO_RUTAS = 61,
    MIS_RUTA_CAMARA = 76,
    MIS_PUNTOS_CAMARA = 77,
    MIS_EFECTO_ATMOSFERICO = 79,
    MIS_VARIANTE = 94,
    MIS_DIFICULTAD = 95,
};

// Serves twice, for the whole file in LeerMision and for the inside of a variant in LeerVariante,
// so each record listed here, *VARIANTE included, may also stand in a variant.
const TPalabraClave kClavesMision[] = {
    {MIS_CIVILIZACION, "*CIVILIZACION"},
    {MIS_ESCENARIO, "*ESCENARIO"},
    {MIS_NOMBRE_MISION, "*NOMBRE_MISION"},
    {MIS_CRITTER, "*CRITTER"},
    {MIS_ESTRUCTURA, "*ESTRUCTURA"},
    {MIS_ZONA_LOGICA, "*ZONA_LOGICA"},
    {MIS_SISTEMAS_PARTICULAS, "*SISTEMAS_PARTICULAS"},
    {MIS_BANCO_RUTAS, "*BANCO_RUTAS"},
    {MIS_GRUPO_EMPLAZAMIENTOS, "*GRUPO_EMPLAZAMIENTOS"},
    {MIS_SONIDO, "*SONIDO"},
    {MIS_MUSICA, "*MUSICA"},
    {MIS_MUSICA_BATALLA, "*MUSICA_BATALLA"},
    {MIS_RUTA_CAMARA, "*RUTA_CAMARA"},
    {MIS_PUNTOS_CAMARA, "*PUNTOS_CAMARA"},
    {MIS_EFECTO_ATMOSFERICO, "*EFECTO_ATMOSFERICO"},
    {MIS_VARIANTE, "*VARIANTE"},
    {MIS_DIFICULTAD, "*DIFICULTAD"},
};

// Keywords of the blocks below that share their meaning.
enum TClaveBloque : int32_t {
    BLQ_TIPO = 6,
    // Ids may repeat, as 6 and 7 do here, as long as no single table holds both meanings: a block
    // is read with its own table only.
    BLQ_GENERADOR = 6,
    BLQ_POSICION = 7,
    BLQ_CAMARA = 7,
    BLQ_ESCENARIO_VISUAL = 15,
    BLQ_ESCENARIO_LOGICO = 16,
    BLQ_ESCENARIO_OBJETOS = 17,
    BLQ_ESCENARIO_AGUA = 18,
    BLQ_ESCENARIO_MINIMAPA = 20,
    BLQ_ESCENARIO_PRADERAS = 22,
    BLQ_ESCENARIO_SCRIPT = 24,
    BLQ_ESCENARIO_MURALLAS = 25,
    BLQ_ESCENARIO_ESQUIVABLES = 26,
    BLQ_TIEMPO_ESPERA = 8,
    BLQ_NOMBRE = 39,
    BLQ_DATA = 41,
    BLQ_CONFIG_TERRENO = 47,
    BLQ_VOLUMEN = 57,
    BLQ_RUTA = 62,
    BLQ_ESCALAS = 63,
    BLQ_NODO_GOTO = 64,
    BLQ_ID = 65,
    BLQ_ESCENARIO_OLAS = 67,
    BLQ_CENTRO = 74,
    BLQ_RADIO = 75,
    BLQ_ZONA_GUIA = 78,
    BLQ_ESCENARIO_DATOS_IA = 80,
    BLQ_ESCENARIO_ZONAS_ACC = 81,
    BLQ_ESCENARIO_NIEBLA = 83,
    BLQ_ACTITUD_CPU = 85,
    BLQ_NODOS = 91,
    BLQ_NODO = 92,
    BLQ_MIRA_A = 93,
};

// *CONFIG_TERRENO and *ACTITUD_CPU have branches of their own in LeerEscenario. The other ids are
// looked up in kFicherosClave, so a new file keyword needs a row in both tables.
const TPalabraClave kClavesEscenario[] = {
    {BLQ_ESCENARIO_VISUAL, "*VISUAL"},
    {BLQ_ESCENARIO_LOGICO, "*LOGICO"},
    {BLQ_ESCENARIO_OBJETOS, "*OBJETOS"},
    {BLQ_ESCENARIO_AGUA, "*AGUA"},
    {BLQ_ESCENARIO_MINIMAPA, "*MINIMAPA"},
    {BLQ_ESCENARIO_PRADERAS, "*PRADERAS"},
    {BLQ_ESCENARIO_SCRIPT, "*SCRIPT"},
    {BLQ_ESCENARIO_MURALLAS, "*MURALLAS"},
    {BLQ_CONFIG_TERRENO, "*CONFIG_TERRENO"},
    {BLQ_ESCENARIO_ESQUIVABLES, "*ESQUIVABLES"},
    {BLQ_ESCENARIO_OLAS, "*OLAS"},
    {BLQ_ESCENARIO_DATOS_IA, "*DATOS_IA"},
    {BLQ_ESCENARIO_ZONAS_ACC, "*ZONAS_ACC"},
    {BLQ_ESCENARIO_NIEBLA, "*NIEBLA"},
    {BLQ_ACTITUD_CPU, "*ACTITUD_CPU"},
};

// Which scenario name each file keyword fills.
struct TFicheroClave {
    int32_t clave;
    TFicheroEscenario fichero;
};
// ESCENARIO_MINIMAPA_2 has no row because no keyword gives it: LeerNombreEscenario derives it from
// the *MINIMAPA name.
const TFicheroClave kFicherosClave[] = {
    {BLQ_ESCENARIO_VISUAL, ESCENARIO_VISUAL},
    {BLQ_ESCENARIO_LOGICO, ESCENARIO_LOGICO},
    {BLQ_ESCENARIO_OBJETOS, ESCENARIO_OBJETOS},
    {BLQ_ESCENARIO_AGUA, ESCENARIO_AGUA},
    {BLQ_ESCENARIO_MINIMAPA, ESCENARIO_MINIMAPA},
    {BLQ_ESCENARIO_PRADERAS, ESCENARIO_PRADERAS},
    {BLQ_ESCENARIO_SCRIPT, ESCENARIO_SCRIPT},
    {BLQ_ESCENARIO_MURALLAS, ESCENARIO_MURALLAS},
    {BLQ_ESCENARIO_ESQUIVABLES, ESCENARIO_ESQUIVABLES},
    {BLQ_ESCENARIO_OLAS, ESCENARIO_OLAS},
    {BLQ_ESCENARIO_DATOS_IA, ESCENARIO_DATOS_IA},
    {BLQ_ESCENARIO_ZONAS_ACC, ESCENARIO_ZONAS_ACC},
    {BLQ_ESCENARIO_NIEBLA, ESCENARIO_NIEBLA},
};

// What *DATA holds depends on *TIPO: LeerZona has it read with either the polygon's or the
// circle's table.
const TPalabraClave kClavesZona[] = {
    {BLQ_TIPO, "*TIPO"},
    {BLQ_DATA, "*DATA"},
};
const TPalabraClave kClavesZonaPoligonal[] = {
    {BLQ_POSICION, "*POSICION"},
    {BLQ_NOMBRE, "*NOMBRE"},
    {BLQ_ZONA_GUIA, "*ZONA_GUIA"},
};
const TPalabraClave kClavesZonaCircular[] = {
    {BLQ_CENTRO, "*CENTRO"},
    {BLQ_RADIO, "*RADIO"},
    {BLQ_NOMBRE, "*NOMBRE"},
    {BLQ_ZONA_GUIA, "*ZONA_GUIA"},
};
const TPalabraClave kClavesSonido[] = {
    {BLQ_TIPO, "*TIPO"},
    {BLQ_POSICION, "*POSICION"},
    {BLQ_VOLUMEN, "*VOLUMEN"},
};
const TPalabraClave kClavesMusica[] = {
    {BLQ_TIPO, "*TIPO"},
};
const TPalabraClave kClavesRutaCamara[] = {
    {BLQ_NOMBRE, "*NOMBRE"},
    {BLQ_CAMARA, "*CAMARA"},
    {BLQ_MIRA_A, "*MIRA_A"},
};
const TPalabraClave kClavesCaminoCamara[] = {
    {BLQ_NODOS, "*NODOS"},
    {BLQ_NODO, "*NODO"},
};
const TPalabraClave kClavesPuntosCamara[] = {
    {BLQ_POSICION, "*POS"},
};
const TPalabraClave kClavesBancoRutas[] = {
    {BLQ_RUTA, "*RUTA"},
};
const TPalabraClave kClavesRuta[] = {
    {BLQ_NOMBRE, "*NOMBRE"},
    {BLQ_ID, "*ID"},
    {BLQ_TIPO, "*TIPO"},
    {BLQ_ESCALAS, "*ESCALAS"},
};
const TPalabraClave kClavesEscalas[] = {
    {BLQ_NODO_GOTO, "*NODO_GOTO"},
};
const TPalabraClave kClavesNodo[] = {
    {BLQ_ID, "*ID"},
    {BLQ_POSICION, "*POSICION"},
    {BLQ_TIEMPO_ESPERA, "*TIEMPO_ESPERA"},
};
const TPalabraClave kClavesParticulas[] = {
    {BLQ_GENERADOR, "*GENERADOR"},
};

// A polygon zone holds at most this many corners from the file; more are read and dropped.
constexpr int kMaxEsquinasZona = 256;
// Room a camera path may ask for; a larger or negative count fails its route.
constexpr int kMaxNodosCamara = 4096;

// The second minimap picture: the first name up to its first "." followed by "_GEO.TGA".
void NombreMinimapaGeo(const char* nombre, char* destino, int tamano) {
    // Mapa.tga gives Mapa_GEO.TGA, and a name without a dot is taken whole. The cut is at the
    // first dot, so Isla.v2.tga gives Isla_GEO.TGA. A result longer than tamano is cut by
    // snprintf.
    const char* punto = std::strchr(nombre, '.');
    const int largo = punto ? int(punto - nombre) : int(std::strlen(nombre));
    std::snprintf(destino, size_t(tamano), "%.*s_GEO.TGA", largo, nombre);
}

// A camera path: room for the nodes its count asks for, then at most that many nodes.
int LeerCaminoCamara(CLectorDatos* lector, CVectorDinamico<TNodoCamara>* camino) {
    CBloqueMision bloque(lector, kClavesCaminoCamara);
    if (!bloque.Abierto()) {
        return 1;
    }
    // Stays 0 until *NODOS is read, so nodes that come before it find no room and are dropped.
    int capacidad = 0;
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id == BLQ_NODOS) {
            bloque->LeerEntero(&capacidad, 0);
            // The range is tested before the Init, so a wild count does not reach the allocation.
            if (capacidad < 0 || capacidad > kMaxNodosCamara ||
                camino->Init(capacidad, kPasoVectorDinamico) != 0) {
                return 1;
            }
        } else if (id == BLQ_NODO) {
            // Point and time are read even when the path is full, which moves the reader past
            // them. With *NODOS 2 a third node is read and dropped, and the path still succeeds;
            // only an insertion that fails ends it.
            TNodoCamara nodo;
            nodo.punto = LeerPunto3Mision(bloque.Lector());
            bloque->LeerFloat(&nodo.tiempo, 0.0f);
            if (camino->DarNumElementos() < capacidad && camino->Insertar(nodo, -1) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

// The route modes by name; RUTA_SIN_MODO for none.
int32_t ModoRuta(const char* nombre) {
    // The comparison heeds case, unlike that of the keywords, so the word must arrive in capitals.
    // LeerRuta takes RUTA_SIN_MODO as a failure.
    if (std::strcmp(nombre, "NORMAL") == 0) {
        return RUTA_NORMAL;
    }
    if (std::strcmp(nombre, "PING_PONG") == 0) {
        return RUTA_PING_PONG;
    }
    return std::strcmp(nombre, "CICLICA") == 0 ? RUTA_CICLICA : RUTA_SIN_MODO;
}

// One node of a route's stops: its id, point and wait; any other keyword fails it.
int LeerNodoRuta(CLectorDatos* lector, TNodoRuta* nodo) {
    CBloqueMision bloque(lector, kClavesNodo);
    if (!bloque.Abierto()) {
        return 1;
    }
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id == BLQ_ID) {
            bloque->LeerHex(&nodo->id, 0);
        } else if (id == BLQ_POSICION) {
            float punto[2];
            bloque->LeerVector2(punto);
            nodo->punto = TVector2D{punto[0], punto[1]};
        } else if (id == BLQ_TIEMPO_ESPERA) {
            // The wait goes through the same hexadecimal reader as the id and is kept in whole
            // ticks. The division drops the rest, so a wait shorter than one tick becomes 0.
            int milisegundos = 0;
            bloque->LeerHex(&milisegundos, 0);
            nodo->espera = milisegundos / kDuracionTick;
        } else {
            return 1;
        }
    }
    return 0;
}

// The route's stops, each a node walked to; any other keyword fails the route.
int LeerEscalasRuta(CLectorDatos* lector, CRuta* ruta) {
    CBloqueMision bloque(lector, kClavesEscalas);
    if (!bloque.Abierto()) {
        return 1;
    }
    int32_t numNodos = 0;
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        TNodoRuta nodo;
        nodo.tipo = kTipoNodoGoto;
        // The index is the stop's place in the route, counted from 0; the node's block gives only
        // its id.
        nodo.indice = numNodos;
        // The order of the tests counts: the keyword is checked before its block is read, and the
        // node joins the route only after it was read in full.
        if (id != BLQ_NODO_GOTO || LeerNodoRuta(bloque.Lector(), &nodo) != 0 ||
            ruta->AnyadirNodo(nodo) != 0) {
            return 1;
        }
        numNodos++;
    }
    // Set once, after the last stop; a failing stop returns before this.
    ruta->PonerNumNodos(numNodos);
    return 0;
}

// A route's block into the route; 1 for an unknown mode, a failing stop or no id.
int LeerRuta(CLectorDatos* lector, CRuta* ruta) {
    CBloqueMision bloque(lector, kClavesRuta);
    if (!bloque.Abierto()) {
        return 1;
    }
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        char palabra[kTamPalabraMision] = {};
        // -1 is also the fallback of the hexadecimal read, so an *ID without a usable number
        // counts as no id in the last test.
        int valor = -1;
        int resultado = 0;
        switch (id) {
        case BLQ_NOMBRE:
            LeerPalabraMision(bloque.Lector(), palabra, kTamPalabraMision);
            resultado = ruta->PonerNombre(palabra);
            break;
        case BLQ_ID:
            bloque->LeerHex(&valor, -1);
            ruta->PonerId(valor);
            break;
        case BLQ_TIPO:
            LeerPalabraMision(bloque.Lector(), palabra, kTamPalabraMision);
            ruta->PonerModo(ModoRuta(palabra));
            // The mode is stored first and tested afterwards. An unknown one does not stay behind,
            // because LeerBancoRutas takes a failed route out of the registry.
            resultado = ruta->DarModo() == RUTA_SIN_MODO ? 1 : 0;
            break;
        case BLQ_ESCALAS: resultado = LeerEscalasRuta(bloque.Lector(), ruta); break;
        default: break;
        }
        if (resultado != 0) {
            return resultado;
        }
    }
    // Tested only here, since *ID may stand anywhere in the block. A route without one fails even
    // if its stops were all read.
    return ruta->DarId() == -1 ? 1 : 0;
}

// The generator kinds by name; -1 for none.
int32_t TipoGenerador(const char* nombre) {
    // Here too the word must match in case. LeerParticulas answers -1 with a failure, so an
    // unknown kind ends the load, or just the variant when it stands in one.
    if (std::strcmp(nombre, "HUMO_CHIMENEA") == 0) {
        return GENERADOR_HUMO_CHIMENEA;
    }
    return std::strcmp(nombre, "FUEGO") == 0 ? GENERADOR_FUEGO : -1;
}

}  // namespace

// A mission's keywords match without regard to case.
int CMundo::LeerMision(CLectorDatos* lector) {
    // Both settings have to be in place before LeerBloqueMision, which only asks for the next
    // keyword. LeerVariante reaches the same method with a table supplied by its CBloqueMision.
    lector->PonerClavesSinMayusculas(true);
    lector->RegistrarPalabrasClave(kClavesMision, int(std::size(kClavesMision)));
    return LeerBloqueMision(lector);
}

// Runs the records of one level until none is left, both for the top of the file and for the
// inside of a variant. The first result other than 0 is returned at once, and what earlier records
// added stays in the world.
int CMundo::LeerBloqueMision(CLectorDatos* lector) {
    int32_t id;
    while (lector->SiguientePalabraClave(&id)) {
        int resultado = 0;
        switch (id) {
        case MIS_ESCENARIO: resultado = LeerEscenario(lector); break;
        case MIS_ZONA_LOGICA: resultado = LeerZona(lector); break;
        case MIS_SONIDO: resultado = LeerSonido(lector); break;
        case MIS_MUSICA: resultado = LeerMusica(lector, false); break;
        case MIS_MUSICA_BATALLA: resultado = LeerMusica(lector, true); break;
        case MIS_SISTEMAS_PARTICULAS: resultado = LeerParticulas(lector); break;
        case MIS_RUTA_CAMARA: resultado = LeerRutaCamara(lector); break;
        case MIS_PUNTOS_CAMARA: resultado = LeerColocacionCamara(lector); break;
        case MIS_CIVILIZACION: resultado = LeerBloqueCivilizacion(lector); break;
        case MIS_CRITTER: resultado = LeerCritter(lector); break;
        // A structure that is not made is passed over.
        case MIS_ESTRUCTURA: (void)LeerEstructura(lector); break;
        case MIS_BANCO_RUTAS: resultado = LeerBancoRutas(lector); break;
        // A bare keyword: its presence alone switches the effect on.
        case MIS_EFECTO_ATMOSFERICO: efectoAtmosferico = 1; break;
        // Comes back into this method through LeerVariante, so variants may be nested.
        case MIS_VARIANTE: LeerVariante(lector); break;
        case MIS_DIFICULTAD:
            // Another difficulty ends this level with 0, which is no failure. Records that stood
            // before the keyword have already taken effect, so a variant should open with
            // *DIFICULTAD. At the top of the file a mismatch leaves all the rest of the mission
            // unread.
            if (!EsDificultadConfigurada(lector)) {
                return 0;
            }
            break;
        // A mission load always has the AI data to keep the groups in.
        case MIS_GRUPO_EMPLAZAMIENTOS:
            resultado = datosIA ? datosIA->LeerGrupoEmplazamientos(lector) : 1;
            break;
        default: break;
        }
        if (resultado != 0) {
            return resultado;
        }
    }
    return 0;
}

// A variant is read with the top-level table; its failure ends the variant, not the mission.
void CMundo::LeerVariante(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesMision);
    if (bloque.Abierto()) {
        // What the variant read before it failed stays in the world; only its remaining records
        // are lost.
        static_cast<void>(LeerBloqueMision(bloque.Lector()));
    }
}

// Takes the number after the keyword and asks for equality, so a record meant for level 1 is not
// used at level 2. Without a configuration the level counts as 0, which is also the fallback for a
// number that cannot be read.
bool CMundo::EsDificultadConfigurada(CLectorDatos* lector) const {
    int dificultad = 0;
    lector->LeerEntero(&dificultad, 0);
    const int32_t configurada = configuracion ? configuracion->DarDificultad() : 0;
    return dificultad == configurada;
}

// Gathers the scenario's file names, terrain configuration and CPU attitudes, and loads the files
// after the block has ended, so its keywords may come in any order. Unlike the names, an attitude
// that cannot be stored fails the record at once.
int CMundo::LeerEscenario(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesEscenario);
    if (!bloque.Abierto()) {
        return 1;
    }
    // The configuration that is looked up when the block names none.
    char configuracionTerreno[kTamPalabraMision] = "Default";
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id == BLQ_CONFIG_TERRENO) {
            LeerPalabraMision(bloque.Lector(), configuracionTerreno, kTamPalabraMision);
        } else if (id == BLQ_ACTITUD_CPU) {
            if (AnyadirActitudCPU(bloque.Lector()) != 0) {
                return 1;
            }
        } else {
            LeerNombreEscenario(bloque.Lector(), id);
        }
    }
    // Set before the files are loaded, so that the terrain configuration is in place during the
    // load. The result of that load becomes the record's own, and a failure there ends the
    // mission.
    configTerreno = BuscarDefTipoTerreno(configuracionTerreno);
    return CargarFicherosEscenario(false);
}

// Reads the word into the slot that kFicherosClave pairs with the id. An id without a row changes
// nothing and leaves its word unread.
void CMundo::LeerNombreEscenario(CLectorDatos* lector, int32_t id) {
    for (const TFicheroClave& entrada : kFicherosClave) {
        if (entrada.clave != id) {
            continue;
        }
        char* nombre = ficherosEscenario[entrada.fichero];
        LeerPalabraMision(lector, nombre, kLongitudNombreEscenario);
        // One keyword fills two slots. The second name is built from the stored one, so both start
        // from the same text, whatever its length was in the file.
        if (entrada.fichero == ESCENARIO_MINIMAPA) {
            NombreMinimapaGeo(nombre, ficherosEscenario[ESCENARIO_MINIMAPA_2],
                              kLongitudNombreEscenario);
        }
        return;
    }
}

int CMundo::AnyadirActitudCPU(CLectorDatos* lector) {
    char nombre[kTamPalabraMision] = {};
    LeerPalabraMision(lector, nombre, kTamPalabraMision);
    // The copy is needed because actitudesCPU keeps the pointer while nombre ends with this call.
    // The length counts the closing zero: a word of 6 letters takes 7 bytes.
    const size_t largo = std::strlen(nombre) + 1;
    char* copia = static_cast<char*>(Reservar(largo));
    if (!copia) {
        return 1;
    }
    std::memcpy(copia, nombre, largo);
    if (!actitudesCPU.Anyadir(copia)) {
        // Until the list has taken the copy it belongs to this method. It came from Reservar, so
        // it goes back through Liberar and not through delete.
        Liberar(copia);
        return 1;
    }
    return 0;
}

// Reads *DATA by the shape that *TIPO has set so far, so *TIPO must come first. While the type is
// still UNKNOWN, or is any word but POLIGONAL and CIRCULAR, *DATA is not opened and no zone is
// made, yet the record does not fail. Each *DATA that follows a known type adds a zone.
int CMundo::LeerZona(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesZona);
    if (!bloque.Abierto()) {
        return 1;
    }
    char tipo[kTamPalabraMision] = "UNKNOWN";
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        int resultado = 0;
        if (id == BLQ_TIPO) {
            LeerPalabraMision(bloque.Lector(), tipo, kTamPalabraMision);
        } else if (id == BLQ_DATA && std::strcmp(tipo, "POLIGONAL") == 0) {
            resultado = LeerZonaPoligonal(bloque.Lector());
        } else if (id == BLQ_DATA && std::strcmp(tipo, "CIRCULAR") == 0) {
            resultado = LeerZonaCircular(bloque.Lector());
        }
        if (resultado != 0) {
            return resultado;
        }
    }
    return 0;
}

// Gathers the corners in the order of the file and makes the zone only after the block has ended,
// so name and *ZONA_GUIA may stand before or after them.
int CMundo::LeerZonaPoligonal(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesZonaPoligonal);
    if (!bloque.Abierto()) {
        return 1;
    }
    TVector2D esquinas[kMaxEsquinasZona];
    int32_t numEsquinas = 0;
    char nombre[kTamPalabraMision] = "NONAME";
    // A zone is watched unless the block holds *ZONA_GUIA, whose presence alone clears the flag.
    bool vigilada = true;
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id == BLQ_POSICION) {
            float punto[2];
            bloque->LeerVector2(punto);
            if (numEsquinas < kMaxEsquinasZona) {
                esquinas[numEsquinas++] = TVector2D{punto[0], punto[1]};
            }
        } else if (id == BLQ_NOMBRE) {
            LeerPalabraMision(bloque.Lector(), nombre, kTamPalabraMision);
        } else if (id == BLQ_ZONA_GUIA) {
            vigilada = false;
        }
    }
    // A polygon without corners is left out and counts as read, so it does not stop the mission.
    if (numEsquinas == 0) {
        return 0;
    }
    TEntradaZona* entrada = nullptr;
    if (listaZonas.AnyadirZonaPoligono(numEsquinas, esquinas, vigilada, &entrada) != 0) {
        return 1;
    }
    // entrada is followed only after the list has returned 0, for it starts out null and is filled
    // by that call.
    PonerNombre(entrada->zona, nombre);
    return 0;
}

// The circle is stored as an ellipse with two equal radii. Every value has a default, so even an
// empty block makes a zone, of radius 1 at (0, 0) with the name NONAME, where a polygon would need
// at least one corner.
int CMundo::LeerZonaCircular(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesZonaCircular);
    if (!bloque.Abierto()) {
        return 1;
    }
    float centro[2] = {0.0f, 0.0f};
    float radio = 1.0f;
    char nombre[kTamPalabraMision] = "NONAME";
    bool vigilada = true;
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        switch (id) {
        case BLQ_CENTRO: bloque->LeerVector2(centro); break;
        case BLQ_RADIO: bloque->LeerFloat(&radio, 1.0f); break;
        case BLQ_NOMBRE: LeerPalabraMision(bloque.Lector(), nombre, kTamPalabraMision); break;
        case BLQ_ZONA_GUIA: vigilada = false; break;
        default: break;
        }
    }
    TEntradaZona* entrada = nullptr;
    const TVector2D punto{centro[0], centro[1]};
    if (listaZonas.AnyadirZonaElipse(punto, radio, radio, vigilada, &entrada) != 0) {
        return 1;
    }
    PonerNombre(entrada->zona, nombre);
    return 0;
}

int CMundo::LeerSonido(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesSonido);
    if (!bloque.Abierto()) {
        return 1;
    }
    TSonidoAmbiente* sonido = new (std::nothrow) TSonidoAmbiente;
    if (!sonido) {
        return 1;
    }
    // The number of points is unknown until the block ends, so they are gathered here first and
    // PonerPuntosSonido then copies them into an array of the exact size.
    CVectorDinamico<TVector3> puntos;
    bool memoria = true;
    int32_t id;
    // memoria is tested before the next keyword is taken, so a failed insertion stops the reading
    // at once and goes to the one clean-up below.
    while (memoria && bloque->SiguientePalabraClave(&id)) {
        if (id == BLQ_TIPO) {
            LeerPalabraMision(bloque.Lector(), sonido->nombre, kLongitudNombreSonidoAmbiente);
        } else if (id == BLQ_POSICION) {
            float punto[3];
            bloque->LeerVector3(punto);
            memoria = puntos.Insertar(CrearVector3(punto[0], punto[1], punto[2]), -1) == 0;
        } else if (id == BLQ_VOLUMEN) {
            bloque->LeerFloat(&sonido->volumen, 1.0f);
        }
    }
    // The steps run from left to right, so the sound joins the list only with its points set.
    // Until the list has accepted it, the sound belongs to this method, and whichever step fails
    // it is deleted here.
    if (!memoria || PonerPuntosSonido(sonido, puntos) != 0 || !sonidosAmbiente.Anyadir(sonido)) {
        delete sonido;
        return 1;
    }
    return 0;
}

// Without a point of its own the sound plays at the origin.
int CMundo::PonerPuntosSonido(TSonidoAmbiente* sonido, const CVectorDinamico<TVector3>& puntos) {
    // Never less than 1: three points in the block give three, none gives the single origin.
    // Readers of the sound can therefore count on a first point.
    const int32_t numPuntos = puntos.DarNumElementos() > 0 ? puntos.DarNumElementos() : 1;
    sonido->puntos = static_cast<TVector3*>(Reservar(sizeof(TVector3) * size_t(numPuntos)));
    if (!sonido->puntos) {
        return 1;
    }
    sonido->numPuntos = numPuntos;
    for (int32_t i = 0; i < numPuntos; ++i) {
        sonido->puntos[i] = puntos.DarNumElementos() > 0 ? puntos[i] : TVector3{};
    }
    return 0;
}

// Both music records share this reader, and batalla chooses which of the emitter's two tunes is
// set. The emitter gets a code made from the word, not the word itself, and is called once for
// each *TIPO in the block.
int CMundo::LeerMusica(CLectorDatos* lector, bool batalla) {
    CBloqueMision bloque(lector, kClavesMusica);
    if (!bloque.Abierto()) {
        return 1;
    }
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id != BLQ_TIPO) {
            continue;
        }
        char tipo[kTamPalabraMision] = {};
        LeerPalabraMision(bloque.Lector(), tipo, kTamPalabraMision);
        if (batalla) {
            emisor.PonerMusicaBatalla(CodigoDeTexto(tipo), 0.0f);
        } else {
            emisor.PonerMusica(CodigoDeTexto(tipo), 1.0f);
        }
    }
    return 0;
}

// Null in a world without a game mode. The camera readers below test for it and still read their
// blocks to the end, so the reader's place in the file does not depend on there being a camera.
ICamara* CMundo::DarCamaraMision() const {
    return modoJuego ? modoJuego->DarCamara() : nullptr;
}

// Without a camera (a headless world) the route is read and dropped.
int CMundo::LeerRutaCamara(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesRutaCamara);
    TRutaCamara* ruta = new (std::nothrow) TRutaCamara;
    // The route is allocated before the block is tested, so both failures share this exit;
    // deleting a null does nothing.
    if (!bloque.Abierto() || !ruta) {
        delete ruta;
        return 1;
    }
    int resultado = 0;
    int32_t id;
    // A path that fails ends the loop before another keyword is taken, and its result is returned
    // below.
    while (resultado == 0 && bloque->SiguientePalabraClave(&id)) {
        switch (id) {
        case BLQ_NOMBRE:
            LeerPalabraMision(bloque.Lector(), ruta->nombre, kLongitudNombreCamara);
            break;
        case BLQ_CAMARA: resultado = LeerCaminoCamara(bloque.Lector(), &ruta->camara); break;
        case BLQ_MIRA_A: resultado = LeerCaminoCamara(bloque.Lector(), &ruta->mira); break;
        default: break;
        }
    }
    ICamara* camara = DarCamaraMision();
    // Two cases share this exit. A failed path returns its own result and stops the load, while a
    // missing camera finds resultado at 0, so the dropped route counts as read. Past this point
    // the camera takes the route over and it is no longer deleted here.
    if (resultado != 0 || !camara) {
        delete ruta;
        return resultado;
    }
    camara->AnyadirRuta(ruta);
    return 0;
}

int CMundo::LeerColocacionCamara(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesPuntosCamara);
    if (!bloque.Abierto()) {
        return 1;
    }
    ICamara* camara = DarCamaraMision();
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id != BLQ_POSICION) {
            continue;
        }
        TColocacionCamara* colocacion = new (std::nothrow) TColocacionCamara;
        if (!colocacion) {
            return 1;
        }
        // After *POS come a name, the position and the point looked at, in this fixed order and
        // without keywords of their own.
        LeerPalabraMision(bloque.Lector(), colocacion->nombre, kLongitudNombreCamara);
        colocacion->posicion = LeerPunto3Mision(bloque.Lector());
        colocacion->mira = LeerPunto3Mision(bloque.Lector());
        // The camera takes the placement over. Without one it is deleted here, but only after its
        // values were read, so that the reader has moved past them.
        if (camara) {
            camara->AnyadirColocacion(colocacion);
        } else {
            delete colocacion;
        }
    }
    return 0;
}

int CMundo::LeerParticulas(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesParticulas);
    if (!bloque.Abierto()) {
        return 1;
    }
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        if (id != BLQ_GENERADOR) {
            continue;
        }
        // The values after *GENERADOR have no keywords, so the order of these reads is the order
        // in the file: position, kind, scale, value and flag. Moving one of them changes what the
        // file must hold.
        TGeneradorParticulas generador;
        generador.posicion = LeerPunto3Mision(bloque.Lector());
        char tipo[kTamPalabraMision] = {};
        LeerPalabraMision(bloque.Lector(), tipo, kTamPalabraMision);
        generador.tipo = TipoGenerador(tipo);
        bloque->LeerFloat(&generador.escala, 1.0f);
        bloque->LeerEntero(&generador.valor, -1);
        bool flag = false;
        bloque->LeerEnteroBool(&flag, false);
        generador.flag = flag ? 1 : 0;
        if (generador.tipo < 0) {
            return 1;
        }
        const int resultado = LanzarGenerador(&generador);
        // Only a positive result is a failure. A negative one leaves this generator out and the
        // loop goes on with the next.
        if (resultado > 0) {
            return resultado;
        }
    }
    return 0;
}

// The scenery starts the generator's effect; a scenery without a free effect leaves the
// generator out. A headless world keeps the generator without an effect.
int CMundo::LanzarGenerador(TGeneradorParticulas* generador) {
    // The effect is started before the generator is stored, because generadores receives a copy
    // and that copy must already carry idEfecto. When the scenery gives a result other than 0,
    // nothing is stored.
    if (escenarioVisual) {
        const int resultado =
            escenarioVisual->LanzarGeneradorParticulas(*generador, viento, &generador->idEfecto);
        if (resultado != 0) {
            return resultado;
        }
    }
    return generadores.Insertar(*generador, -1);
}

int CMundo::LeerBancoRutas(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesBancoRutas);
    // The routes live in the registry, so a world without one fails the record instead of reading
    // and dropping it as a camera route is.
    if (!bloque.Abierto() || !registroRutas) {
        return 1;
    }
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        // A keyword other than *RUTA and a registry that gives no new route both end as null here,
        // and both fail the bank.
        CRuta* ruta = id == BLQ_RUTA ? registroRutas->NuevaRuta() : nullptr;
        if (!ruta) {
            return 1;
        }
        if (LeerRuta(bloque.Lector(), ruta) != 0) {
            // The route is in the registry from the moment it is made, so one that fails while
            // being read is taken off the end again. The routes read before it stay.
            registroRutas->QuitarUltima();
            return 1;
        }
    }
    // Records the registry's total at this moment, including routes it held before this bank. A
    // bank that fails returns before this and leaves the recorded number as it was.
    registroRutas->PonerNumRutasLeidas(registroRutas->DarNumRutas());
    return 0;
}


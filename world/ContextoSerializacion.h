#pragma once
// What save and load routines deeper down need and cannot reach otherwise (the world, the
// civilization, troop, soldier, structure or projectile being handled, the AI brain, the script
// program, the container whose members load next...), each in a slot with a flag bit that its
// setter raises. The context is a value on the saver's stack and owns nothing.
//
// The reference savers below write a pointer member as a presence byte and a key (an entity id,
// a registry id, an index or a name) and turn the key back into a pointer on load. They share the
// caller's error word: each does nothing when it is already non-zero, and leaves 1 in it when the
// archive fails or a key resolves to nothing (the member is then null). A routine can call a row
// of them and test the word once.
#include <cstdint>

#include "base/Archivo.h"
#include "base/Lista.h"
#include "base/VectorDinamico.h"

class CAreaCeldas;
class CBatallon;
class CCerebroIA;
class CCivilizacion;
class CDatosIAMision;
class CDefFormacion;
class CDefTipoTropa;
class CEntornoScriptJuego;
class CEstrategia;
class CEstructura;
class CFortaleza;
class CGrupoTipoTropa;
class CHandle;
class CModoCombateGrupo;
class CMovimientoGrupo;
class CMuralla;
class CMundo;
class CObjetivo;
class CObstaculo;
class CPoolMemoria;
class CProgramaScript;
class CProyectil;
class CRuta;
class CSegmentoMuralla;
class CTropa;
class CUnidad;
class CZonaPradera;
class IEscenarioVisual;
struct TDanyoNombrado;
struct TDefArma;
struct TDefEstructura;
struct TDefHabilidad;
struct TDefProyectil;
struct TDefPueblo;
struct TDefRaza;
struct TDefTipoTerreno;
struct TDefUnidad;
struct TDefVisual;
struct TEdificioPueblo;

// A slot of the context: its value, and the flag bit its setter raises in the context's word.
// Spare bits (6 to 9, 11, 12, 15 and 28 to 31) belong to no slot and stay clear.
#define VARNHOLT_SLOT_CONTEXTO(Tipo, Nombre, campo, bit)                \
public:                                                                 \
    void Poner##Nombre(Tipo valor) {                                    \
        campo = valor;                                                  \
        flags |= 1u << (bit);                                           \
    }                                                                   \
    Tipo Dar##Nombre() const { return campo; }                          \
    bool Tiene##Nombre() const { return (flags & (1u << (bit))) != 0; } \
                                                                        \
private:                                                                \
    Tipo campo = {};

class CContextoSerializacion {
public:
    // Every slot empty, every flag clear. The saved-game code calls it before each part.
    void Limpiar() { *this = CContextoSerializacion(); }
    uint32_t DarFlags() const { return flags; }

    VARNHOLT_SLOT_CONTEXTO(CMundo*, Mundo, mundo, 0)
    VARNHOLT_SLOT_CONTEXTO(CCerebroIA*, CerebroIA, cerebroIA, 1)
    VARNHOLT_SLOT_CONTEXTO(CCivilizacion*, Civilizacion, civilizacion, 2)
    VARNHOLT_SLOT_CONTEXTO(CEstrategia*, Estrategia, estrategia, 3)
    VARNHOLT_SLOT_CONTEXTO(CBatallon*, Batallon, batallon, 4)
    // The troop-type definition the CPU brain works with.
    VARNHOLT_SLOT_CONTEXTO(CDefTipoTropa*, TipoTropa, tipoTropa, 5)
    // The container whose members load next (the logic map, the zone list, a structure...).
    VARNHOLT_SLOT_CONTEXTO(void*, Contenedor, contenedor, 10)
    VARNHOLT_SLOT_CONTEXTO(CDatosIAMision*, DatosIA, datosIA, 27)
    VARNHOLT_SLOT_CONTEXTO(CProgramaScript*, ProgramaScript, programaScript, 13)
    // 1 while a troop's members load, 0 while a structure's.
    VARNHOLT_SLOT_CONTEXTO(uint8_t, DuenyoEsTropa, duenyoEsTropa, 14)
    VARNHOLT_SLOT_CONTEXTO(CModoCombateGrupo*, ModoMovimientoGrupo, modoMovimientoGrupo, 16)
    VARNHOLT_SLOT_CONTEXTO(CMovimientoGrupo*, ControlMovimientoGrupo, controlMovimientoGrupo, 17)
    VARNHOLT_SLOT_CONTEXTO(CAreaCeldas*, AreaCeldas, areaCeldas, 18)
    VARNHOLT_SLOT_CONTEXTO(CEntornoScriptJuego*, EntornoScript, entornoScript, 19)
    VARNHOLT_SLOT_CONTEXTO(IEscenarioVisual*, EscenarioVisual, escenarioVisual, 20)
    VARNHOLT_SLOT_CONTEXTO(CProyectil*, Proyectil, proyectil, 21)
    VARNHOLT_SLOT_CONTEXTO(CUnidad*, Unidad, unidad, 22)
    VARNHOLT_SLOT_CONTEXTO(CTropa*, Tropa, tropa, 23)
    VARNHOLT_SLOT_CONTEXTO(CEstructura*, Estructura, estructura, 24)
    VARNHOLT_SLOT_CONTEXTO(CZonaPradera*, ZonaPradera, zonaPradera, 25)
    // The pool a structure's records are carved from on load.
    VARNHOLT_SLOT_CONTEXTO(CPoolMemoria*, PoolEstructura, poolEstructura, 26)

private:
    uint32_t flags = 0;
};

#undef VARNHOLT_SLOT_CONTEXTO

// Entities by id: the id is written as it stands and resolved in the world's entity table, where
// only a live entity of the expected type answers (a troop; a soldier or critter).
void SerializarRefTropa(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                        CTropa** tropa, CMundo* mundo);
void SerializarRefUnidad(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                         CUnidad** unidad, CMundo* mundo);
// A count, then per entry a troop's id (-1 for an empty entry). An id that resolves to nothing
// loads as an empty entry without failing.
void SerializarListaRefTropas(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                              CLista<CTropa*>* lista, CMundo* mundo);

// A civilization by its id, found among the world's civilizations.
void SerializarRefCivilizacion(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                               CCivilizacion** civilizacion, CMundo* mundo);

// A structure's model with memory (its id in the world's visual scenery, -1 none) as a presence
// byte and the shown mesh index. Loading makes the model of that name again from the models'
// folder and shows that mesh; a world without a scenery that makes them loads none, which is no
// failure (headless runs keep no models).
void SerializarRefObjetoConMemoria(CArchivo* archivo, CContextoSerializacion* contexto,
                                   int* resultado, int32_t* idObjeto, CMundo* mundo,
                                   const char* modelo);

// A script handle by its number, found on load among the handles of the context's script
// environment (the saved game's, bound before the parts that refer to its handles); none there
// fails.
void SerializarRefHandle(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                         CHandle** handle);

// Objectives of the CPU brain's table by their id; an empty entry is written as -1. Loading a
// negative id, or one the brain's table lacks, fails.
void SerializarListaRefEnteCerebro(CArchivo* archivo, CContextoSerializacion* contexto,
                                   int* resultado, CLista<CObjetivo*>* lista, CCerebroIA* cerebro);

// Routes of the world's route bank by their id. In the list an empty entry is written as -1 and
// loads as an empty entry; any other id the bank does not hold fails.
void SerializarRefRuta(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                       CRuta** ruta, CMundo* mundo);
void SerializarListaRefRutas(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                             CLista<CRuta*>* lista, CMundo* mundo);

// Walls and fortresses of the world's logic map. The wall savers are framed as one block each.
void SerializarRefFortaleza(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                            CFortaleza** fortaleza, CMundo* mundo);
void SerializarRefMuralla(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          CMuralla** muralla, CMundo* mundo);
// A joint between sections: its section's id, then its place in that section's joint list.
void SerializarRefUnionMuralla(CArchivo* archivo, CContextoSerializacion* contexto,
                               int* resultado, CSegmentoMuralla** segmento, CMundo* mundo);

// Definitions by name, found in the definitions registry; each framed as one block.
void SerializarRefDefUnidad(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                            TDefUnidad** definicion);
void SerializarRefDefEstructura(CArchivo* archivo, CContextoSerializacion* contexto,
                                int* resultado, TDefEstructura** definicion);
// The weapon group's name (the unit type), then the weapon's state name.
void SerializarRefDefArma(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          TDefArma** definicion);
void SerializarRefHabilidad(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                            TDefHabilidad** definicion);
void SerializarRefDefVisual(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                            TDefVisual** definicion);
void SerializarRefDefPueblo(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                            TDefPueblo** definicion);
void SerializarRefDefRaza(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          TDefRaza** definicion);
void SerializarRefDefProyectil(CArchivo* archivo, CContextoSerializacion* contexto,
                               int* resultado, TDefProyectil** definicion);
void SerializarRefDefTipoTerreno(CArchivo* archivo, CContextoSerializacion* contexto,
                                 int* resultado, TDefTipoTerreno** definicion);
void SerializarRefDefFormacion(CArchivo* archivo, CContextoSerializacion* contexto,
                               int* resultado, CDefFormacion** definicion);
// A group of the owner's troop type; without a troop type every lookup finds none.
void SerializarRefGrupoTipoTropa(CArchivo* archivo, CContextoSerializacion* contexto,
                                 int* resultado, CGrupoTipoTropa** grupo,
                                 const CDefTipoTropa* tipoTropa);
// A named *ESTADO record of the unit definition; written as absent without a unit, and a load
// without one fails.
void SerializarRefEntradaDefUnidad(CArchivo* archivo, CContextoSerializacion* contexto,
                                   int* resultado, TDanyoNombrado** entrada, TDefUnidad* unidad);
// A named *EDIFICIO record of the village or barracks definition, by its *MOTOR name (found
// ignoring case); written as absent without a definition, and a load without one fails.
void SerializarRefEntradaDefEstructura(CArchivo* archivo, CContextoSerializacion* contexto,
                                       int* resultado, const TEdificioPueblo** entrada,
                                       TDefPueblo* duenyo);
// A count, then one definition reference each; loading re-makes the array (capacity 32, step 32).
void SerializarVectorHabilidades(CArchivo* archivo, CContextoSerializacion* contexto,
                                 int* resultado, CVectorDinamico<TDefHabilidad*>* vector);
void SerializarVectorDefUnidad(CArchivo* archivo, CContextoSerializacion* contexto,
                               int* resultado, CVectorDinamico<TDefUnidad*>* vector);
// A count, then each 32-bit value (ids, packed cells); loading re-makes the array (capacity 32,
// step 32). A count beyond the bytes left fails.
void SerializarVectorEnteros(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                             CVectorDinamico<int32_t>* vector);

// Names held as a registry's own string, so that they compare by pointer.
void SerializarNombreHabilidad(CArchivo* archivo, CContextoSerializacion* contexto,
                               int* resultado, const char** nombre);
void SerializarNombreTipoUnidad(CArchivo* archivo, CContextoSerializacion* contexto,
                                int* resultado, const char** nombre);
void SerializarNombreInterno(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                             const char** nombre);

// Texts. A heap text: presence, its length (i32) and its characters; loading allocates length + 1
// and terminates it. A wide heap text likewise in 16-bit units.
void SerializarTexto(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                     char** texto);
void SerializarTextoAncho(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          char16_t** texto);
// A text in a fixed buffer of tamano characters, cut to the buffer on load.
void SerializarBloque(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                      char* texto, int tamano);
void SerializarCadenaFija(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          char16_t* texto, int tamano);
// Writes the text when saving; loading reads nothing.
void EscribirTextoSiGuardando(CArchivo* archivo, CContextoSerializacion* contexto,
                              int* resultado, const char* texto);
// A count, then per text its length (i32) and the text with its terminator. The list owns its
// texts (each allocated with Reservar); loading frees them first. A text over
// kLongitudMaximaTexto characters cannot be stored: the save fails.
void SerializarListaTextos(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                           CLista<char*>* lista);
// Frees every text of such a list and empties it.
void LiberarListaTextos(CLista<char*>* lista);
// A presence byte, then tamano raw bytes of the buffer. Loading reads into the buffer the member
// already points at; an absent block sets the member to null.
void SerializarBloqueOpcional(CArchivo* archivo, CContextoSerializacion* contexto,
                              int* resultado, void** bloque, int tamano);

// A structure's obstacle: presence when the structure counts as an obstacle and its obstacle is
// in the world's table, then the obstacle's record and the structure's ground position. Loading
// builds the obstacle and files it in the world's table, unless the table already holds its id:
// then the loaded copy is freed and the table's entry kept.
void SerializarObstaculoEstructura(CArchivo* archivo, CContextoSerializacion* contexto,
                                   int* resultado, CEstructura* estructura, CMundo* mundo);

// The obstacle of a troop's machine: presence when the troop type is an obstacle (FLAG_ESQUIVABLE)
// and its machine is a live soldier, then the obstacle, brought up to date from the machine. A
// machine whose obstacle is not in the world's table fails the save. Loading files the obstacle as
// the structure saver does.
void SerializarObstaculoTropa(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                              CTropa* tropa, CMundo* mundo);
// A soldier's place in its troop's formation rows: presence only (1 when the soldier has a troop),
// re-derived on load from the troop loaded just before; a presence without a troop fails.
void SerializarRefFilasTropa(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                             CTropa** tropa);

// The mission to play, as a catalogue entry's wide name. The catalogue is the shell's, so the
// saver takes it as it is: any type whose BuscarMision(const char16_t*) answers an entry, and
// entries that hold their wide name in `nombre`. An unknown entry fails.
constexpr int kLongitudNombreMision = 256;

template <class TCatalogo, class TEntrada>
void SerializarRefMision(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                         TEntrada** mision, const TCatalogo& catalogo) {
    if (*resultado != 0) {
        return;
    }
    if (archivo->Escribiendo()) {
        bool presente = *mision && (*mision)->nombre;
        if (archivo->SerializarBool(&presente) != 0 ||
            (presente && archivo->EscribirTextoAncho((*mision)->nombre) != 0)) {
            *resultado = 1;
        }
        return;
    }
    bool presente = false;
    char16_t nombre[kLongitudNombreMision + 1] = {};
    *mision = nullptr;
    if (archivo->SerializarBool(&presente) != 0 ||
        (presente && archivo->SerializarTextoAncho(nombre, kLongitudNombreMision + 1) != 0)) {
        *resultado = 1;
        return;
    }
    if (!presente) {
        return;
    }
    *mision = catalogo.BuscarMision(nombre);
    *resultado = *mision ? 0 : 1;
}

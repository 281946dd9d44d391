/*
 * Answers script questions about one troop and keeps small records in script-owned data buffers,
 * so that a script can notice a change between two calls. The built-ins wrap their arguments in
 * CArgumentosScript, find the troop by name or by stored handle, and return 0 whatever happens.
 * The queries set a bool result, while the two Init built-ins only fill a buffer. An Init call
 * must come before its matching query, because the query refuses a buffer without the right mark.
 * The hit-point query rewrites its record on the way out, so it compares with the previous call,
 * whereas the soldier record stays as first written.
 */
#include "script/FuncionesTropas.h"

#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/BusquedasEnemigos.h"
#include "base/OrdenBytes.h"
#include "combat/ComportamientoTropa.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "script/SalidaScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

constexpr char kErrorBufferPequeno[] = "El buffer es demasiado pequeño";
// Mark at byte 0, troop handle at 4 and hit points at 8, four bytes each.
constexpr int32_t kTamRegistroVida = 12;
// Mark at byte 0 and soldier handle at 4. It is also the smallest size BufferConMarca accepts for
// either kind of record.
constexpr int32_t kTamRegistroIdUnidad = 8;

// Writes the lowest byte first whatever the machine's own order: 0x88AAFFEE is stored as EE FF AA
// 88. The caller must have made sure that four bytes are there.
void EscribirLE32(uint8_t* bytes, uint32_t valor) {
    for (int i = 0; i < 4; i++) {
        bytes[i] = uint8_t(valor >> (8 * i));
    }
}

}  // namespace

// For callers to whom a missing troop is an ordinary answer. The others go through
// BuscarTropaOUnidadScript, which reports an unknown name.
CTropa* TropaCallada(CMundo* mundo, const char* nombre) {
    if (!mundo || !nombre) {
        return nullptr;
    }
    const CMundo::TNodoEnte* nodo = mundo->DarNombresEntes().BuscarElemento(nombre);
    CEnte* ente = nodo ? nodo->elemento : nullptr;
    if (ente && ente->DarTipo() == TIPO_TROPA) {
        return static_cast<CTropa*>(ente);
    }
    // A soldier's name stands for its troop; an entity of a further kind, such as a structure,
    // gives null.
    return ente && ente->DarTipo() == TIPO_UNIDAD ? static_cast<CUnidad*>(ente)->DarTropa()
                                                  : nullptr;
}

namespace {

// Checks the kind before callers cast, so a stored id that now finds an entity of another kind
// counts as not found, like an id that finds nothing.
CEnte* EnteDeTipo(CMundo* mundo, int32_t id, int32_t tipo) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente && ente->DarTipo() == tipo ? ente : nullptr;
}

// Whether a visible enemy of the troop's side stands within the radius of its position.
bool HayEnemigoEnRadio(CMundo* mundo, const CTropa& tropa, float radio) {
    // The list is gathered only to see whether it is empty.
    std::vector<CTropa*> enemigos;
    BuscarEnemigosEnRadio(tropa.DarPosicion2D(), radio, mundo, tropa.DarCivilizacion(), &enemigos);
    return !enemigos.empty();
}

// The buffer of the first argument when it holds at least the record's size; diagnosed otherwise.
CHandleTrgBuffer* BufferParaRegistro(const CArgumentosScript& args, int32_t tamano) {
    auto* buffer = static_cast<CHandleTrgBuffer*>(args.Handle(0, kHandleBuffer));
    if (!buffer) {
        DiagnosticoScript(kErrorNoEsBuffer);
        return nullptr;
    }
    // The callers write at fixed offsets without further checks, so the whole record has to fit
    // before the buffer is handed out.
    if (!buffer->DarDatos() || buffer->DarTamano() < tamano) {
        DiagnosticoScript(kErrorBufferPequeno);
        return nullptr;
    }
    return buffer;
}

// The buffer of the first argument when it starts with the mark; diagnosed otherwise.
CHandleTrgBuffer* BufferConMarca(const CArgumentosScript& args, uint32_t marca) {
    auto* buffer = static_cast<CHandleTrgBuffer*>(args.Handle(0, kHandleBuffer));
    if (!buffer) {
        DiagnosticoScript(kErrorNoEsBuffer);
        return nullptr;
    }
    // The size is tested before the mark, since reading the mark needs its bytes to exist. Only 8
    // bytes are guaranteed here; a query with a longer record must check the rest itself.
    if (!buffer->DarDatos() || buffer->DarTamano() < kTamRegistroIdUnidad ||
        ValorLE32(buffer->DarDatos()) != marca) {
        DiagnosticoScript(kErrorBufferSinIniciar);
        return nullptr;
    }
    return buffer;
}

// A query about the troop the argument names (diagnosed when unknown); FALSE without one.
template <class Pregunta>
int PreguntarTropa(CEntornoScriptJuego& entorno, CValorScript* resultado, const char* nombre,
                   Pregunta pregunta) {
    // Set before the lookup, so that an unknown name still leaves a definite answer.
    resultado->PonerBool(false);
    CTropa* tropa = BuscarTropaOUnidadScript(entorno.DarMundo(), nombre);
    if (tropa) {
        resultado->PonerBool(pregunta(*tropa));
    }
    return 0;
}

}  // namespace

namespace tropas_script {

int EstaTropaViva(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                  int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    // Alive means that the name still leads to a troop; hit points are not looked at.
    resultado->PonerBool(TropaCallada(entorno.DarMundo(), args.Texto(0)) != nullptr);
    return 0;
}

int TropaEstaEnCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    const CTropa* tropa = TropaCallada(mundo, args.Texto(0));
    const CCivilizacion* civilizacion =
        mundo && args.Texto(1) ? mundo->BuscarObjetoPorNombre(args.Texto(1)) : nullptr;
    // Both have to be found before comparing, otherwise a troop with no side would match an
    // unknown side name, null against null.
    resultado->PonerBool(tropa && civilizacion && tropa->DarCivilizacion() == civilizacion);
    return 0;
}

// Tests where the troop stands at the moment of the call, not whether it has crossed the border
// since an earlier one. An unknown zone ends the call before the troop is looked up.
int HaEntradoTropaEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    const TEntradaZona* entrada = BuscarZonaScript(entorno.DarMundo(), args.Texto(0));
    if (!entrada || !entrada->zona) {
        return 0;
    }
    return PreguntarTropa(entorno, resultado, args.Texto(1), [&](const CTropa& tropa) {
        return entrada->zona->Contiene(tropa.DarPosicion2D());
    });
}

// Uses the silent lookup, so no unknown-name report comes from here, and a null troop is passed on
// to EsTropaAtacada as it is.
int TropaRecibeDanyo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const CTropa* tropa = TropaCallada(entorno.DarMundo(), args.Texto(0));
    resultado->PonerBool(EsTropaAtacada(tropa, entorno.DarMundo()));
    return 0;
}

// Searches by the troop's own vision, through its handle; the ALaredonda variant takes the radius
// from the script instead.
int HayEnemigosEnRadioVision(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    return PreguntarTropa(entorno, resultado, args.Texto(0), [&](const CTropa& tropa) {
        std::vector<CTropa*> enemigos;
        BuscarEnemigosEnVisionTropa(tropa.DarHandle(), entorno.DarMundo(),
                                    tropa.DarCivilizacion(), &enemigos);
        return !enemigos.empty();
    });
}

int HayEnemigosEnRadioVisionALaredonda(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                       CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    // Exactly two arguments are accepted; any other count is reported and answers FALSE.
    if (args.DarCuenta() != 2) {
        DiagnosticoScript(kErrorNumParametros, 2, args.DarCuenta());
        return 0;
    }
    // A radius that cannot be read as a float counts as 0.
    const float radio = args.FloatO(1, 0.0f);
    return PreguntarTropa(entorno, resultado, args.Texto(0), [&](const CTropa& tropa) {
        return HayEnemigoEnRadio(entorno.DarMundo(), tropa, radio);
    });
}

// An alert is an aggressor on the troop's list that is not among its attackers. With aggressors 7
// and 9 and only 7 attacking, 9 makes it TRUE; with both attacking it is FALSE.
int HaRecibidoAvisoAtaque(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    return PreguntarTropa(entorno, resultado, args.Texto(0), [](const CTropa& tropa) {
        CComportamientoTropa* comportamiento = tropa.DarComportamiento();
        if (!comportamiento) {
            return false;
        }
        for (CIteradorLista<TAgresor*> it(&comportamiento->DarAgresores()); !it.Terminado();
             it.Siguiente()) {
            if (it.DarElemento() && !comportamiento->EsAtacante(it.DarElemento()->idTropa)) {
                return true;
            }
        }
        return false;
    });
}

// The buffer is checked before the name, so a bad buffer produces only its own diagnostic. If the
// troop is not found nothing is written, and a record from an earlier call survives.
int InitBufferVidaTropa(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                        int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CHandleTrgBuffer* buffer = BufferParaRegistro(args, kTamRegistroVida);
    const CTropa* tropa =
        buffer ? BuscarTropaOUnidadScript(entorno.DarMundo(), args.Texto(1)) : nullptr;
    if (tropa) {
        EscribirLE32(buffer->DarDatos(), kMarcaBufferVidaTropa);
        EscribirLE32(buffer->DarDatos() + 4, uint32_t(tropa->DarHandle()));
        EscribirLE32(buffer->DarDatos() + 8, uint32_t(tropa->DarVida()));
    }
    return 0;
}

// Tells whether hit points fell since the last Init or query. With 100 stored and 80 now it
// answers TRUE and stores 80; asked again at 80 it answers FALSE. A rise to 90 is FALSE but is
// stored, so a later fall to 85 is TRUE.
int TropaHaRecibidoDanyo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CHandleTrgBuffer* buffer = BufferConMarca(args, kMarcaBufferVidaTropa);
    if (!buffer) {
        return 0;
    }
    // BufferConMarca vouches for 8 bytes only, and the hit points lie in bytes 8 to 11.
    if (buffer->DarTamano() < kTamRegistroVida) {
        DiagnosticoScript(kErrorBufferPequeno);
        return 0;
    }
    uint8_t* datos = buffer->DarDatos();
    const auto* tropa = static_cast<const CTropa*>(
        EnteDeTipo(entorno.DarMundo(), int32_t(ValorLE32(datos + 4)), TIPO_TROPA));
    // A troop that is gone answers FALSE and leaves the record as it was.
    if (!tropa) {
        return 0;
    }
    const int32_t vida = tropa->DarVida();
    // A troop at zero hit points or below answers FALSE, even though it has lost some.
    resultado->PonerBool(vida > 0 && vida < int32_t(ValorLE32(datos + 8)));
    // Must follow the comparison, which needs the old value still in the buffer.
    EscribirLE32(datos + 8, uint32_t(vida));
    return 0;
}

int InitBufferIdUnidad(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                       int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CHandleTrgBuffer* buffer = BufferParaRegistro(args, kTamRegistroIdUnidad);
    const CTropa* tropa =
        buffer ? BuscarTropaOUnidadScript(entorno.DarMundo(), args.Texto(1)) : nullptr;
    if (tropa) {
        const CUnidad* unidad = tropa->DarUnidad(0);
        EscribirLE32(buffer->DarDatos(), kMarcaBufferIdUnidad);
        // A troop without a first soldier still gets a marked record, with -1 as the id.
        EscribirLE32(buffer->DarDatos() + 4, uint32_t(unidad ? unidad->DarHandle() : -1));
    }
    return 0;
}

// Follows the one soldier recorded, not its troop: the answer turns FALSE when that handle no
// longer finds a unit, even if comrades remain. The record is only read, so it can be asked again.
int EstaUnidadViva(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                   int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    const CHandleTrgBuffer* buffer = BufferConMarca(args, kMarcaBufferIdUnidad);
    if (buffer) {
        const int32_t id = int32_t(ValorLE32(buffer->DarDatos() + 4));
        resultado->PonerBool(EnteDeTipo(entorno.DarMundo(), id, TIPO_UNIDAD) != nullptr);
    }
    return 0;
}

}  // namespace tropas_script

/*
 * Turns the arguments of script calls into calls on the camera, the scene interface and the
 * cinematic player. Each built-in wraps its raw arguments in CArgumentosScript, checks the ones it
 * cannot do without, and reaches its target from the environment's world, so a gap anywhere on
 * that path makes the call do nothing. The return value is 0 in either case, and only the
 * cinematic built-ins write the result slot. Most camera orders just join the camera's queue and
 * wait for EjecutarOrdenesCamara, while a trajectory given as numbers starts the queue itself.
 */
#include "script/FuncionesCamara.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "script/SalidaScript.h"
#include "world/ICamara.h"
#include "world/IEscenaInterfaz.h"
#include "world/IModoJuego.h"
#include "world/IReproductorCinematica.h"
#include "world/Mundo.h"

namespace camara_script {

namespace {

using E = CEntornoScriptJuego;
using V = CValorScript;

constexpr char kErrorColocacion[] = "No hay ningúna colocación de cámara llamada %s";
constexpr char kErrorFichero[] = "No puedo abrir el fichero \"%s\"";
// Shorter directions give the camera none.
constexpr float kLongitudMinima = 0.000001f;
// A trajectory takes its key points from the arguments in fours: x, y, z, time.
constexpr int kValoresPorPunto = 4;

// The world and the game mode can each be null, so the helpers built on this one pass null along
// and their callers test a single pointer.
IModoJuego* DarModo(const E& entorno) {
    CMundo* mundo = entorno.DarMundo();
    return mundo ? mundo->DarModoJuego() : nullptr;
}

ICamara* DarCamara(const E& entorno) {
    IModoJuego* modo = DarModo(entorno);
    return modo ? modo->DarCamara() : nullptr;
}

IEscenaInterfaz* DarEscena(const E& entorno) {
    IModoJuego* modo = DarModo(entorno);
    return modo ? modo->DarEscenaInterfaz() : nullptr;
}

// The player hangs directly from the world, so cinematics work without a game mode.
IReproductorCinematica* DarCinematica(const E& entorno) {
    CMundo* mundo = entorno.DarMundo();
    return mundo ? mundo->DarCinematica() : nullptr;
}

// Three floats from the index on; false when any is missing or of another type.
bool LeerVector(const CArgumentosScript& args, int indice, TVector3* vector) {
    // The values go to locals first, so the caller's vector stays as it was when one of the three
    // is missing.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (!args.Float(indice, &x) || !args.Float(indice + 1, &y) || !args.Float(indice + 2, &z)) {
        return false;
    }
    *vector = CrearVector3(x, y, z);
    return true;
}

// A point and its time: x, y, z, time.
bool LeerPuntoTiempo(const CArgumentosScript& args, TVector3* punto, float* tiempo) {
    // The time follows the vector, at index 3. When only the time is missing, the point is already
    // written, so callers must go by the return value.
    return LeerVector(args, 0, punto) && args.Float(3, tiempo);
}

// Scales the vector to length 1: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). Anything under
// the minimum length gives the zero vector, which also avoids a division by zero.
TVector3 Normalizar(const TVector3& v) {
    const float longitud = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return longitud < kLongitudMinima ? TVector3{}
                                      : CrearVector3(v.x / longitud, v.y / longitud, v.z / longitud);
}

// The script's float variable behind a "&" argument.
void EscribirFloat(const V* referencia, float valor) {
    // A missing argument, one of another type or a null address is passed over without a message.
    // Copying bytes puts no alignment demand on the script's address.
    if (referencia && referencia->DarTipo() == SCRIPT_PUNTERO_FLOAT && referencia->DarDireccion()) {
        std::memcpy(referencia->DarDireccion(), &valor, sizeof valor);
    }
}

// A value passed on unchanged to a bool or float operand, whichever type the script gave.
bool ComoBool(const CArgumentosScript& args, int indice) {
    // A conversion that succeeds returns 0. A missing argument or a failed conversion counts as
    // false.
    bool valor = false;
    const V* argumento = args.Dar(indice);
    return argumento && argumento->ConvertirABool(&valor) == 0 && valor;
}

float ComoFloat(const CArgumentosScript& args, int indice) {
    float valor = 0.0f;
    const V* argumento = args.Dar(indice);
    return argumento && argumento->ConvertirAFloat(&valor) == 0 ? valor : 0.0f;
}

// Runs the operation at once, inside this call, so lambdas may capture the caller's locals by
// reference. Returning 0 with or without a camera lets built-ins return this call directly.
template <class Operacion>
int ConCamara(const E& entorno, Operacion operacion) {
    if (ICamara* camara = DarCamara(entorno)) {
        operacion(*camara);
    }
    return 0;
}

template <class Operacion>
int ConEscena(const E& entorno, Operacion operacion) {
    if (IEscenaInterfaz* escena = DarEscena(entorno)) {
        operacion(*escena);
    }
    return 0;
}

// Asks for a handle of kind kHandleBool, which is what the downcast relies on. Callers treat null
// as a call to ignore.
CHandleBool* HandleBool(V* argumentos, int cuenta) {
    return static_cast<CHandleBool*>(
        CArgumentosScript(argumentos, cuenta).Handle(0, kHandleBool));
}

// A named route or flight: the name, two values passed on as bools, two as floats.
template <class Encolar>
int EncolarConNombre(const E& entorno, V* argumentos, int cuenta, Encolar encolar) {
    // The member pointer chooses which order is queued. Only the name is required: a call with
    // just a name queues it with false, false, 0 and 0.
    const CArgumentosScript args(argumentos, cuenta);
    const char* nombre = args.Texto(0);
    ICamara* camara = nombre ? DarCamara(entorno) : nullptr;
    if (camara) {
        (camara->*encolar)(nombre, ComoBool(args, 1), ComoBool(args, 2), ComoFloat(args, 3),
                           ComoFloat(args, 4));
    }
    return 0;
}

// A position and a second vector (direction, point) to the camera.
template <class Mirar>
int MirarDesde(const E& entorno, V* argumentos, int cuenta, Mirar mirar) {
    // All six floats, at indices 0 to 5, must be there. With five, the camera is not touched.
    const CArgumentosScript args(argumentos, cuenta);
    TVector3 posicion{};
    TVector3 otro{};
    if (LeerVector(args, 0, &posicion) && LeerVector(args, 3, &otro)) {
        ConCamara(entorno, [&](ICamara& camara) { mirar(camara, posicion, otro); });
    }
    return 0;
}

}  // namespace

// --- the free camera and the game camera ---

int MirarLibrePosDireccion(E& entorno, V*, V* argumentos, int cuenta) {
    return MirarDesde(entorno, argumentos, cuenta,
                      [](ICamara& camara, const TVector3& posicion, const TVector3& direccion) {
                          // The script may give a direction of any length. One too short to
                          // normalize still reaches the camera, as the zero vector.
                          camara.MirarLibrePosDireccion(posicion, Normalizar(direccion));
                      });
}

int MirarLibrePosPunto(E& entorno, V*, V* argumentos, int cuenta) {
    return MirarDesde(entorno, argumentos, cuenta,
                      [](ICamara& camara, const TVector3& posicion, const TVector3& punto) {
                          // The second vector is a place to look at, not a direction, so it must
                          // not be normalized.
                          camara.MirarLibrePosPunto(posicion, punto);
                      });
}

int MirarLibrePosOrientacion(E& entorno, V*, V* argumentos, int cuenta) {
    return MirarDesde(entorno, argumentos, cuenta,
                      [](ICamara& camara, const TVector3& posicion, const TVector3& orientacion) {
                          // The three orientation values go on exactly as the script gave them,
                          // with no change of unit here.
                          camara.MirarLibrePosOrientacion(posicion, orientacion.x, orientacion.y,
                                                          orientacion.z);
                      });
}

// The game camera snaps to the point with its standard view, and a running sequence stops there
// with its orders kept.
int MirarAPunto(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    // Only x and z are read, as the target is a 2D point with no height. With either one missing,
    // the mode stays as it is and no running sequence is stopped.
    float x = 0.0f;
    float z = 0.0f;
    if (!args.Float(0, &x) || !args.Float(1, &z)) {
        return 0;
    }
    return ConCamara(entorno, [&](ICamara& camara) {
        camara.PonerModoJuego(true);
        camara.MirarPunto(CrearVector2D(x, z), false, true);
        camara.PararMovimiento();
    });
}

int PonerCamaraModoJuego(E& entorno, V*, V*, int) {
    return ConCamara(entorno, [](ICamara& camara) { camara.PonerModoJuego(true); });
}

int DarPosicionCamara(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    return ConCamara(entorno, [&](ICamara& camara) {
        // The answer leaves through the first two arguments instead of the result slot. Each is
        // written on its own, so an unusable first one does not stop the second, and without a
        // camera both variables keep their values.
        const TVector2D punto = camara.DarPuntoSuelo();
        EscribirFloat(args.Dar(0), punto.x);
        EscribirFloat(args.Dar(1), punto.z);
    });
}

// --- the order queue ---

// Surplus values past the last whole group of four are ignored; a value that is not a float
// counts as 0.
int IntroducirTrayectoriaCamara(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    // The division rounds down: 11 values make 2 nodes and the last 3 are dropped. Fewer than 4
    // values make an empty list, which is still passed on with a count of 0.
    std::vector<TNodoCamara> nodos(size_t(args.DarCuenta() / kValoresPorPunto));
    for (size_t i = 0; i < nodos.size(); i++) {
        // Node 2, for example, reads its values from indices 8 to 11.
        const int base = int(i) * kValoresPorPunto;
        nodos[i].punto = CrearVector3(args.FloatO(base, 0.0f), args.FloatO(base + 1, 0.0f),
                                      args.FloatO(base + 2, 0.0f));
        nodos[i].tiempo = args.FloatO(base + 3, 0.0f);
    }
    return ConCamara(entorno, [&](ICamara& camara) {
        // The array belongs to this function, so the pointer is valid only until it returns.
        camara.EncolarRecorridoPosicion(nodos.data(), int32_t(nodos.size()));
        camara.EjecutarOrdenes();
    });
}

int IntroducirPonerModoJuegoCamara(E& entorno, V*, V* argumentos, int cuenta) {
    // No default is used, because a missing argument read as false would queue a real order to
    // change the mode.
    bool juego = false;
    if (!CArgumentosScript(argumentos, cuenta).Bool(0, &juego)) {
        return 0;
    }
    return ConCamara(entorno, [&](ICamara& camara) { camara.EncolarModoJuego(juego); });
}

int IntroducirPuntoMiraCamara(E& entorno, V*, V* argumentos, int cuenta) {
    TVector3 punto{};
    float tiempo = 0.0f;
    if (!LeerPuntoTiempo(CArgumentosScript(argumentos, cuenta), &punto, &tiempo)) {
        return 0;
    }
    return ConCamara(entorno, [&](ICamara& camara) { camara.EncolarPuntoMira(punto, tiempo); });
}

int IntroducirPuntoPosCamara(E& entorno, V*, V* argumentos, int cuenta) {
    TVector3 punto{};
    float tiempo = 0.0f;
    if (!LeerPuntoTiempo(CArgumentosScript(argumentos, cuenta), &punto, &tiempo)) {
        return 0;
    }
    return ConCamara(entorno,
                     [&](ICamara& camara) { camara.EncolarPuntoPosicion(punto, tiempo); });
}

int EncolaTrayectoriaCamara(E& entorno, V*, V* argumentos, int cuenta) {
    return EncolarConNombre(entorno, argumentos, cuenta, &ICamara::EncolarTrayectoria);
}

int EncolarMirarEnteCamara(E& entorno, V*, V* argumentos, int cuenta) {
    const char* nombre = CArgumentosScript(argumentos, cuenta).Texto(0);
    if (!nombre) {
        return 0;
    }
    return ConCamara(entorno, [&](ICamara& camara) { camara.EncolarMirarEnte(nombre); });
}

int EncolarColocarYMirarPunto(E& entorno, V*, V* argumentos, int cuenta) {
    const char* nombre = CArgumentosScript(argumentos, cuenta).Texto(0);
    if (!nombre) {
        return 0;
    }
    return ConCamara(entorno, [&](ICamara& camara) {
        // The placement is looked up when the order is queued, so its position and target are
        // fixed then and not when the queue runs. An unknown name is reported and queues nothing;
        // without a camera there is no lookup and no message.
        const TColocacionCamara* colocacion = camara.BuscarColocacion(nombre);
        if (!colocacion) {
            DiagnosticoScript(kErrorColocacion, nombre);
            return;
        }
        camara.EncolarColocacion(colocacion->posicion, colocacion->mira);
    });
}

int EncolarTrayectoriaMirarEnteCamara(E& entorno, V*, V* argumentos, int cuenta) {
    return EncolarConNombre(entorno, argumentos, cuenta, &ICamara::EncolarTrayectoriaMirarEnte);
}

int EncolarPausaCamara(E& entorno, V*, V* argumentos, int cuenta) {
    float milisegundos = 0.0f;
    if (!CArgumentosScript(argumentos, cuenta).Float(0, &milisegundos)) {
        return 0;
    }
    return ConCamara(entorno, [&](ICamara& camara) { camara.EncolarPausa(milisegundos); });
}

int CrearSplinesCamara(E& entorno, V*, V*, int) {
    return ConCamara(entorno, [](ICamara& camara) { camara.CrearSplines(); });
}

int EjecutarOrdenesCamara(E& entorno, V*, V*, int) {
    return ConCamara(entorno, [](ICamara& camara) { camara.EjecutarOrdenes(); });
}

int VaciarOrdenesCamara(E& entorno, V*, V*, int) {
    return ConCamara(entorno, [](ICamara& camara) { camara.VaciarOrdenes(); });
}

// --- voice-overs, synchronisation and the interrupt handle ---

// The length is truncated to 32 bits and counted unsigned, so a negative one lasts very long.
int IntroducirLocucion(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const char* sonido = args.Texto(0);
    const char* texto = args.Texto(1);
    int32_t milisegundos = 0;
    if (!sonido || !texto || !args.Entero(2, &milisegundos)) {
        return 0;
    }
    // The sound, the text and the length are required, while these two may be left out and then go
    // on as 0.
    const int32_t ancho = args.EnteroO(3, 0);
    const int32_t alto = args.EnteroO(4, 0);
    return ConEscena(entorno, [&](IEscenaInterfaz& escena) {
        // As unsigned, -1 becomes 4294967295 milliseconds, nearly 50 days.
        escena.AnyadirLocucion(sonido, texto, uint32_t(milisegundos), ancho, alto);
    });
}

int IntroducirPuntoSincronia(E& entorno, V*, V*, int) {
    return ConEscena(entorno, [](IEscenaInterfaz& escena) { escena.AnyadirPuntoSincronia(); });
}

int PonerHandleEsperaSincronizacion(E& entorno, V*, V* argumentos, int cuenta) {
    CHandleBool* handle = HandleBool(argumentos, cuenta);
    // Stopping here keeps a wrong argument from replacing the interface's present handle with
    // null.
    if (!handle) {
        return 0;
    }
    return ConEscena(entorno, [&](IEscenaInterfaz& escena) {
        escena.PonerHandleEsperaSincronizacion(handle);
    });
}

int VaciarLocuciones(E& entorno, V*, V*, int) {
    return ConEscena(entorno, [](IEscenaInterfaz& escena) { escena.VaciarLocuciones(); });
}

int PonerHandleInterrupcion(E& entorno, V*, V* argumentos, int cuenta) {
    CHandleBool* handle = HandleBool(argumentos, cuenta);
    if (!handle) {
        return 0;
    }
    return ConEscena(entorno,
                     [&](IEscenaInterfaz& escena) { escena.PonerHandleInterrupcion(handle); });
}

// --- cinematics ---

// A player that cannot open the file, or none at all, leaves the world its cinematic.
int IniciarCargaCinematica(E& entorno, V* resultado, V* argumentos, int cuenta) {
    // Set before any early return, so that the script gets a void result on every path.
    resultado->PonerVoid();
    const char* fichero = CArgumentosScript(argumentos, cuenta).Texto(0);
    CMundo* mundo = entorno.DarMundo();
    if (!fichero || !mundo) {
        return 0;
    }
    // The new player belongs to this function until the world takes it, so the failure path has to
    // delete it.
    IReproductorCinematica* nueva = CrearReproductorCinematica();
    // Abrir returns 0 on success. A player that could not be created gives the same message, and
    // deleting null is harmless.
    if (!nueva || nueva->Abrir(fichero) != 0) {
        DiagnosticoScript(kErrorFichero, fichero);
        delete nueva;
        return 0;
    }
    // The swap waits until the file is open, which is what keeps the old cinematic in place after
    // a failure.
    mundo->CambiarCinematica(nueva);
    return 0;
}

int TocarCinematica(E& entorno, V* resultado, V*, int) {
    resultado->PonerVoid();
    if (IReproductorCinematica* cinematica = DarCinematica(entorno)) {
        cinematica->Tocar();
    }
    return 0;
}

int DestruirCinematica(E& entorno, V* resultado, V*, int) {
    resultado->PonerVoid();
    if (CMundo* mundo = entorno.DarMundo()) {
        mundo->CambiarCinematica(nullptr);
    }
    return 0;
}

int IsCinematicaReady(E& entorno, V* resultado, V*, int) {
    const IReproductorCinematica* cinematica = DarCinematica(entorno);
    // After a failed load this answers for the earlier cinematic, or false if there was none.
    resultado->PonerBool(cinematica && cinematica->EstaLista());
    return 0;
}

}  // namespace camara_script

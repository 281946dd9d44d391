/*
 * Runs a training structure that belongs to a civilization, which it stores as an id and looks up
 * in the world whenever the owner is needed. Both ways of initializing hand the work to the
 * training base first and set the owner and structure type only once that succeeds. Each tick then
 * trains, regenerates and runs the base update, in that order. A change of owner also moves the
 * barracks' handle between the civilizations' lists, and the owner id is saved after the base's
 * data.
 */
#include "structures/Barracon.h"

#include "base/Archivo.h"
#include "defs/DefPueblo.h"
#include "defs/Definiciones.h"
#include "troops/Civilizacion.h"
#include "world/IGestorEfectos.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The fire's and the smoke's parameters; the last two of each are twice the definition's half
// sizes along z and along x.
constexpr TParametrosEfecto kFuegoBarracon = {{0.12f, 1.0f, 20.0f, 0.0f, 1.3f, 0.7f, 1.0f}, 9};
constexpr TParametrosEfecto kHumoBarracon = {{0.6f, 0.07f, 0.0f, 1.7f, 1.0f}, 7};

// The value given, or the generator's when it was given as -1.
int32_t ValorOGenerador(int32_t dado, int32_t delGenerador) {
    // With a generator maximum of 50, a given -1 becomes 50, while a given 0 stays 0.
    return dado == -1 ? delGenerador : dado;
}

}  // namespace

int CBarracon::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                    const char* nombre, CMundo* mundo, bool cargarModelo) {
    const int resultado = CEstructuraEntrenamiento::Init(posicion, angulo, nombreDefinicion,
                                                         nombre, mundo, cargarModelo);
    if (resultado == 0) {
        idDuenyo = -1;
        PonerTipoEstructura(BARRACON);
    }
    return resultado;
}

int CBarracon::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                    const char* nombre, CMundo* mundo, CCivilizacion* civilizacion,
                    int32_t habitantes, int32_t maximo, int32_t regeneracion,
                    const char* generador) {
    End();
    // Without a generator name, or when the name finds no definition, a value of -1 goes on to the
    // base unchanged.
    if (const TDefPueblo* definicion = generador ? BuscarDefPueblo(generador) : nullptr) {
        maximo = ValorOGenerador(maximo, definicion->maxHabitantes);
        habitantes = ValorOGenerador(habitantes, definicion->habitantes);
        regeneracion = ValorOGenerador(regeneracion, definicion->velRegeneracion);
    }
    const int resultado =
        CEstructuraEntrenamiento::Init(posicion, angulo, nombreDefinicion, nombre, mundo,
                                       habitantes, maximo, regeneracion, true);
    if (resultado != 0) {
        return resultado;
    }
    // The id is stored directly here, without the list changes PonerCivilizacion makes.
    idDuenyo = civilizacion ? civilizacion->DarIndice() : -1;
    PonerTipoEstructura(BARRACON);
    // The views are refreshed last, once owner and type are both set.
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return 0;
}

CCivilizacion* CBarracon::DarCivilizacion() const {
    return idDuenyo != -1 && DarMundo() ? DarMundo()->BuscarCivilizacion(idDuenyo) : nullptr;
}

void CBarracon::Actualizar() {
    ActualizarEntrenamiento();
    RegenerarHabitantes();
    CEstructuraEntrenamiento::Actualizar();
}

void CBarracon::PonerCivilizacion(CCivilizacion* civilizacion) {
    const int32_t nuevo = civilizacion ? civilizacion->DarIndice() : -1;
    if (nuevo == idDuenyo) {
        return;
    }
    // The old owner is looked up through idDuenyo, so this has to come before the new id is
    // stored.
    if (CCivilizacion* anterior = DarCivilizacion()) {
        anterior->QuitarPueblo(DarHandle());
    }
    idDuenyo = nuevo;
    // Out of memory the barracks is owned but missing from the owner's list, as the list's
    // other holders are.
    if (civilizacion) {
        (void)civilizacion->AnyadirPueblo(DarHandle());
    }
}

bool CBarracon::TieneTropasDentro() const {
    const CCivilizacion* duenyo = DarCivilizacion();
    // A local owner is enough for true; no troops are counted.
    if (duenyo && duenyo->EsLocal()) {
        return true;
    }
    const IModoJuego* modo = DarMundo() ? DarMundo()->DarModoJuego() : nullptr;
    return modo && FlagDepuracion(modo->DarFlagsDepuracion(), DEPURACION_VER_OCULTAS);
}

bool CBarracon::CrearEfectoFuego() {
    if (!CEstructura::CrearEfectoFuego()) {
        return false;
    }
    TParametrosEfecto fuego = kFuegoBarracon;
    TParametrosEfecto humo = kHumoBarracon;
    for (TParametrosEfecto* parametros : {&fuego, &humo}) {
        // The sizes go in the last two slots in use: indices 7 and 8 for the fire, whose count is
        // 9, and 5 and 6 for the smoke, whose count is 7.
        parametros->valores[parametros->numero - 2] = 2.0f * DarAnchoRodeoY();
        parametros->valores[parametros->numero - 1] = 2.0f * DarAnchoRodeoX();
    }
    IGestorEfectos* efectos = DarGestorEfectos();
    const TManejadorEfecto& efecto = DarEfectoFuego();
    efectos->ConfigurarEfecto(efecto, 0, fuego);
    efectos->ConfigurarEfecto(efecto, 1, humo);
    efectos->RegistrarManejador(efecto);
    return true;
}

int CBarracon::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEstructuraEntrenamiento::Serializar(archivo, contexto);
    }
    // The owner id sits between the base's data and the closing block skip; moving it would change
    // the save layout.
    SerializarSiOk32(archivo, contexto, &resultado, &idDuenyo);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

/*
 * Gives a tactic its default behaviour: queries with neutral answers, empty troop operations, and
 * the state fields that Init, Reanudar and Serialize set. A run starts in Init, which ends the
 * previous one, binds brain and world and tells the observer; the destructor reports the end to
 * the same observer. Loading takes the place of Init and gets brain and world from the context.
 */
#include "ai/tactics/Tactica.h"

#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/ObservadorTacticas.h"
#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"

namespace {

const char kDesconocido[] = "Unknown";

// The identifier of a value among consecutive ones from 0, or kDesconocido.
template <size_t N>
const char* NombreEnTabla(const char* const (&nombres)[N], int32_t valor) {
    // The sign is tested before the cast, since a negative value would turn into a huge size_t.
    // With three names, 2 gives the last one and 3 gives kDesconocido.
    return valor >= 0 && size_t(valor) < N ? nombres[valor] : kDesconocido;
}

}  // namespace

const char* NombreEstadoBase(int32_t estado) {
    // Positions must match the enumerator values, because the value itself is the index.
    static const char* const kNombres[] = {"E_BASE_RUN", "E_BASE_FINALIZADO", "E_BASE_ABORTADO"};
    return NombreEnTabla(kNombres, estado);
}

const char* NombreSubEstadoBase(int32_t subEstado) {
    static const char* const kNombres[] = {"E_SUB_BASE_RUN", "E_SUB_BASE_ESPERANDO_TROPAS"};
    return NombreEnTabla(kNombres, subEstado);
}

const char* NombreViabilidad(int32_t viabilidad) {
    static const char* const kNombres[] = {"E_VIABLE", "E_NO_VIABLE"};
    return NombreEnTabla(kNombres, viabilidad);
}

CTactica::~CTactica() {
    // Derived parts are already destroyed here, so a class that holds troops must release them in
    // its own destructor.
    CTactica::End();
    if (IObservadorTacticas* observador = DarObservadorTacticas()) {
        // The observer may use the pointer as an identity only: GetName and GetTipo are pure
        // virtual at this stage of destruction.
        observador->TacticaDestruida(this);
    }
}

void CTactica::End() {
    activa = false;
}

bool CTactica::Start() {
    return true;
}

void CTactica::Update() {}

bool CTactica::ConsultaA(int32_t, int32_t) const {
    return true;
}

bool CTactica::ConsultaB(int32_t, int32_t) const {
    return true;
}

void CTactica::GetTropas(CLista<int32_t>* tropas) const {
    if (tropas) {
        tropas->Init();
    }
}

bool CTactica::ContieneTropa(int32_t) const {
    return false;
}

bool CTactica::TieneTropas() const {
    return false;
}

void CTactica::AddTropa(int32_t, void*) {}

bool CTactica::QuitarTropa(int32_t) {
    return false;
}

bool CTactica::EstaCombatiendo() const {
    return false;
}

TVector2D CTactica::GetPosicion() const {
    return TVector2D{0.0f, 0.0f};
}

int CTactica::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        cerebro = contexto->DarCerebroIA();
        mundo = cerebro ? cerebro->DarMundo() : nullptr;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &etiqueta);
    SerializarSiOk32(archivo, contexto, &resultado, &estado);
    SerializarSiOk32(archivo, contexto, &resultado, &subEstado);
    SerializarSiOk32(archivo, contexto, &resultado, &viabilidad);
    if (resultado != 0) {
        return resultado;
    }
    // Set only once the four fields were read without error; a failure before this leaves the flag
    // as it was.
    if (!archivo->Escribiendo()) {
        activa = true;
    }
    return SaltarBloqueArchivo(archivo);
}

bool CTactica::GetFlag(const char*) const {
    return false;
}

int CTactica::SetParam(const CValorScript*, int, char*, size_t) {
    return 0;
}

void CTactica::DebugDraw(IRenderContext*) {}

int CTactica::Init(CCerebroIA* nuevoCerebro) {
    // Virtual call, made while the old brain is still bound, so that a class can hand its troops
    // back to that brain before the fields below change.
    End();
    activa = true;
    cerebro = nuevoCerebro;
    mundo = cerebro ? cerebro->DarMundo() : nullptr;
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_ESPERANDO_TROPAS;
    viabilidad = E_VIABLE;
    etiqueta = -1;
    if (IObservadorTacticas* observador = DarObservadorTacticas()) {
        observador->TacticaIniciada(this);
    }
    return 0;
}

int CTactica::Reanudar() {
    estado = E_BASE_RUN;
    // Unlike Init, this does not go back to waiting for troops, and it keeps tag, brain and active
    // flag.
    subEstado = E_SUB_BASE_RUN;
    viabilidad = E_VIABLE;
    return 0;
}

void CTactica::AnyadirTropas(CLista<int32_t>* tropas, void* datos) {
    if (!tropas) {
        return;
    }
    for (CIteradorLista<int32_t> it(tropas); !it.Terminado(); it.Siguiente()) {
        AddTropa(it.DarElemento(), datos);
    }
}

CCivilizacion* CTactica::DarCivilizacion() const {
    return cerebro ? cerebro->DarCivilizacion() : nullptr;
}

/*
 * Runs a set of defence posts, each a keyed group of troops with its own tactic, through two
 * phases. In phase 0 PasoTranquilo steps the posts and counts down the calm after a fight until
 * the alert is raised; once alerted, a fight beside an idle post sends the idle ones to attack and
 * opens phase 1. There PasoContraataque keeps sending idle posts until no post fights and no
 * attack is running, then puts the attackers back on their routes or points. TropaAnyadida creates
 * posts on demand, and ActualizarPuesto deletes those left without troops, so the list can shrink
 * in the middle of a step.
 */
#include "ai/objectives/ObjetivoDefensaSemiCoordinada.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/objectives/TacticaPorTipo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Counted in steps: at 15 steps a second, 150 steps are 10 seconds.
constexpr int32_t kTiempoAlertaPorDefecto = 150;
// This limit and the next are exclusive: the highest accepted values are 49 and 9999.
constexpr int32_t kRadioMaximo = 50;
constexpr int32_t kTiempoMaximo = 10000;
constexpr float kSegundosPorMilisegundo = 0.001f;
constexpr int32_t kPasosPorSegundo = 15;
// Bytes a post's record takes at least: its five fields and the tactic's presence byte.
constexpr int64_t kBytesMinimosPuesto = 15;

// Milliseconds to steps: the seconds truncated, then in steps.
int32_t PasosDeMilisegundos(const CValorScript& valor) {
    // Truncation comes before the multiplication, so the result is a multiple of 15: 2500 ms gives
    // 2 seconds and 30 steps, and 900 ms gives 0 steps.
    return TruncarFloatScript(NumeroScript(valor) * kSegundosPorMilisegundo) * kPasosPorSegundo;
}

}  // namespace

int CObjetivoDefensaSemiCoordinada::Init(CCerebroIA* nuevoCerebro, int32_t nuevoTiempoAlerta) {
    End();
    // End returns early on an inactive objective and leaves the posts in place, so they are
    // cleared here too.
    puestos.clear();
    alertado = false;
    iluminarZonas = true;
    radioIluminacion = 15;
    tiempoIluminacion = 15;
    fase = 0;
    tiempoAlerta = nuevoTiempoAlerta > 0 ? nuevoTiempoAlerta : kTiempoAlertaPorDefecto;
    return CObjetivo::Init(nuevoCerebro);
}

void CObjetivoDefensaSemiCoordinada::End() {
    // The destructor ends the objective again; an inactive one has nothing more to release.
    if (!EstaActivo()) {
        return;
    }
    puestos.clear();
    CObjetivo::End();
}

void CObjetivoDefensaSemiCoordinada::Comenzar() {
    for (const auto& puesto : puestos) {
        if (!puesto->tactica) {
            continue;
        }
        // The place is noted before the tactic starts, because VolverAPuesto needs it to rebuild
        // the holder after a counter-attack. A patrol is rebuilt from its route.
        if (puesto->tipo == PUESTO_MANTENER) {
            puesto->punto = puesto->tactica->GetPosicion();
        }
        puesto->tactica->Start();
    }
}

std::unique_ptr<CTactica> CObjetivoDefensaSemiCoordinada::CrearTacticaDefensa(
    int32_t tipo, CRuta* ruta, const TVector2D* punto) const {
    int resultado = 1;
    std::unique_ptr<CTactica> tactica;
    if (tipo == PUESTO_PATRULLA) {
        auto* patrulla = new (std::nothrow) CTacticaPatrullarGrupo;
        tactica.reset(patrulla);
        resultado = patrulla ? patrulla->Init(DarCerebro(), ruta, 0) : 1;
    } else {
        auto* mantener = new (std::nothrow) CTacticaMantenerPosicion;
        tactica.reset(mantener);
        resultado = mantener ? mantener->Init(DarCerebro(), punto, 0, false) : 1;
    }
    // When the allocation or Init fails, the tactic is destroyed on leaving and the caller only
    // has to test for null.
    return resultado == 0 ? std::move(tactica) : nullptr;
}

TPuestoSemiCoordinado* CObjetivoDefensaSemiCoordinada::BuscarPuesto(int32_t clave) const {
    for (const auto& puesto : puestos) {
        if (puesto->clave == clave) {
            return puesto.get();
        }
    }
    return nullptr;
}

bool CObjetivoDefensaSemiCoordinada::TropaAnyadida(int32_t idTropa, const TRolTropa* rol) {
    // The first troop of a key settles the post's kind and route. A later troop with the same key
    // joins that post, whatever route its own role carries.
    const int32_t clave = rol ? rol->valores[0] : 0;
    TPuestoSemiCoordinado* puesto = BuscarPuesto(clave);
    if (!puesto) {
        CRuta* ruta = rol ? rol->ruta : nullptr;
        const int32_t tipo = ruta ? PUESTO_PATRULLA : PUESTO_MANTENER;
        std::unique_ptr<CTactica> tactica = CrearTacticaDefensa(tipo, ruta, nullptr);
        // Leaving before the post is made keeps a post without a tactic out of the list.
        if (!tactica) {
            return false;
        }
        auto nuevo = std::make_unique<TPuestoSemiCoordinado>();
        nuevo->tipo = tipo;
        nuevo->clave = clave;
        nuevo->ruta = ruta;
        nuevo->tactica = std::move(tactica);
        // The raw pointer is taken before ownership moves into the vector. It stays valid because
        // the post itself lives on the heap and only its owner is moved.
        puesto = nuevo.get();
        puestos.push_back(std::move(nuevo));
    }
    puesto->tactica->AddTropa(idTropa, nullptr);
    return true;
}

bool CObjetivoDefensaSemiCoordinada::EstoyCombatiendo() const {
    for (const auto& puesto : puestos) {
        if (puesto->tactica && puesto->tactica->EstaCombatiendo()) {
            return true;
        }
    }
    return false;
}

void CObjetivoDefensaSemiCoordinada::Update() {
    CObjetivo::Update();
    // The state is read after the base step, so a change made there already counts in this step.
    if (GetEstado() != E_BASE_RUN) {
        return;
    }
    if (fase == 0) {
        PasoTranquilo();
    } else {
        PasoContraataque();
    }
}

bool CObjetivoDefensaSemiCoordinada::ActualizarPuesto(size_t indice) {
    // The tactic steps before its troops are counted, so a post that loses its last troop in this
    // step goes at once.
    CTactica* tactica = puestos[indice]->tactica.get();
    if (tactica) {
        tactica->Update();
    }
    if (!tactica || !tactica->TieneTropas()) {
        // Erasing shifts the later posts down, so on false the caller must look at the same index
        // again: with three posts and index 1 erased, the old post 2 now sits at 1.
        puestos.erase(puestos.begin() + static_cast<std::ptrdiff_t>(indice));
        return false;
    }
    return true;
}

bool CObjetivoDefensaSemiCoordinada::ContarAlerta(TPuestoSemiCoordinado* puesto) {
    // The first calm step after a fight loads the full time and already counts one. With
    // tiempoAlerta at 150 the counter reads 149 after that step and reaches 0 on the 150th calm
    // step in a row.
    if (puesto->combatio) {
        puesto->combatio = false;
        puesto->cuentaAlerta = tiempoAlerta;
    }
    // After the alert no countdown runs. A post that has not fought keeps its counter at 0 and
    // cannot raise the alert.
    if (alertado || puesto->cuentaAlerta <= 0) {
        return false;
    }
    puesto->cuentaAlerta--;
    if (puesto->cuentaAlerta == 0) {
        alertado = true;
        return true;
    }
    return false;
}

void CObjetivoDefensaSemiCoordinada::PasoTranquilo() {
    bool alguienCombate = false;
    bool alguienQuieto = false;
    // The index advances only when the post survives its update; after a deletion the same index
    // holds the next post.
    for (size_t i = 0; i < puestos.size();) {
        if (!ActualizarPuesto(i)) {
            continue;
        }
        TPuestoSemiCoordinado* puesto = puestos[i++].get();
        if (puesto->tactica->EstaCombatiendo()) {
            puesto->combatio = true;
            // A new fight discards a countdown under way; it starts again from the full time when
            // the post calms down.
            puesto->cuentaAlerta = 0;
            alguienCombate = true;
            continue;
        }
        // ContarAlerta stands first in the condition because it must run at each calm step, even
        // with lighting switched off. A lone post raises the alert but lights nothing.
        if (ContarAlerta(puesto) && iluminarZonas && puestos.size() > 1) {
            IluminarZonas();
        }
        alguienQuieto = true;
    }
    // The post whose countdown raised the alert is itself idle: the counter-attack comes at the
    // next step in which some post fights.
    if (alertado && alguienCombate && alguienQuieto) {
        // The idle posts leave now, and PasoContraataque takes over from the next Update.
        Contraatacar();
        fase = 1;
    }
}

void CObjetivoDefensaSemiCoordinada::PasoContraataque() {
    bool alguienCombate = false;
    bool ataqueEnCurso = false;
    for (size_t i = 0; i < puestos.size();) {
        if (!ActualizarPuesto(i)) {
            continue;
        }
        const TPuestoSemiCoordinado& puesto = *puestos[i++];
        alguienCombate = alguienCombate || puesto.tactica->EstaCombatiendo();
        // An attacking post holds the phase open until its tactic has finished, even while it is
        // not fighting, for instance on its way to the target.
        ataqueEnCurso =
            ataqueEnCurso || (puesto.atacando && puesto.tactica->DarEstado() != E_BASE_FINALIZADO);
    }
    // Contraatacar runs again at each of these steps, so a post that has just stopped fighting in
    // its own place, or that could not be given an attack before, is sent too.
    if (alguienCombate || ataqueEnCurso) {
        Contraatacar();
        return;
    }
    // Only posts that had left go back; one that stayed on defence keeps its tactic untouched.
    for (const auto& puesto : puestos) {
        if (puesto->atacando) {
            VolverAPuesto(puesto.get());
        }
    }
    // The alert stays raised, so the next fight beside an idle post starts a counter-attack
    // without a new countdown.
    fase = 0;
}

void CObjetivoDefensaSemiCoordinada::Contraatacar() {
    for (const auto& puesto : puestos) {
        // Both tests use the tactic without a null check: the callers run ActualizarPuesto over
        // the list first, which removes posts without a tactic.
        if (!puesto->atacando && !puesto->tactica->EstaCombatiendo()) {
            AtacarConPuesto(puesto.get());
        }
    }
}

void CObjetivoDefensaSemiCoordinada::AtacarConPuesto(TPuestoSemiCoordinado* puesto) {
    // If no attack can be made, the post keeps its defence tactic and its flag stays false, which
    // leaves it eligible for a later try.
    if (std::unique_ptr<CTactica> nueva = CrearAtaqueMemoria(DarCerebro())) {
        RelevarTactica(&puesto->tactica, std::move(nueva));
        puesto->atacando = true;
    }
}

void CObjetivoDefensaSemiCoordinada::VolverAPuesto(TPuestoSemiCoordinado* puesto) {
    std::unique_ptr<CTactica> nueva =
        CrearTacticaDefensa(puesto->tipo, puesto->ruta, &puesto->punto);
    // On failure the post keeps its attack tactic and atacando stays true, so flag and tactic
    // still agree.
    if (!nueva) {
        return;
    }
    RelevarTactica(&puesto->tactica, std::move(nueva));
    puesto->atacando = false;
}

void CObjetivoDefensaSemiCoordinada::IluminarZonas() const {
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return;
    }
    // Every human side sees the fires, in index order, so that every peer of a network game changes
    // the same visibility.
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (const auto& puesto : puestos) {
        if (!puesto->tactica) {
            continue;
        }
        const TVector2D punto = puesto->tactica->GetPosicion();
        // A 2D point carries x and z only; the height is taken from the ground there so that the
        // light is centred on the terrain.
        const TVector3 centro =
            CrearVector3(punto.x, mundo->DarMapa().DarAlturaSuelo(punto), punto.z);
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            CCivilizacion* civilizacion = civilizaciones[i];
            if (civilizacion && civilizacion->EsHumana()) {
                (void)civilizacion->IluminarZona(centro, radioIluminacion, tiempoIluminacion, false,
                                                 nullptr);
            }
        }
    }
}

int CObjetivoDefensaSemiCoordinada::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                             size_t tamMensaje) {
    if (cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(mensaje, tamMensaje, "Numero de parametros incorrecto");
    }
    const char* clave = valores[0].DarTexto();
    const CValorScript& valor = valores[1];
    if (std::strcmp(clave, "IluminarZonas") == 0) {
        bool encender = false;
        // A value that does not convert to a bool leaves the setting as it was, and the call still
        // answers 0.
        if (valor.ConvertirABool(&encender) == 0) {
            iluminarZonas = encender;
        }
        return 0;
    }
    if (std::strcmp(clave, "RadioIluminacion") == 0) {
        const int32_t radio = TruncarFloatScript(NumeroScript(valor));
        // The range is checked after truncation: 0.9 becomes 0 and is refused, 49.9 becomes 49 and
        // is accepted.
        if (radio <= 0 || radio >= kRadioMaximo) {
            return ErrorMensajeIA(mensaje, tamMensaje, "El radio esta fuera de rango");
        }
        radioIluminacion = radio;
        return 0;
    }
    // Both time keywords share one conversion and one range check, and differ only in the field
    // this pointer selects.
    int32_t* tiempo = std::strcmp(clave, "TiempoIluminacion") == 0 ? &tiempoIluminacion
                      : std::strcmp(clave, "TiempoAlertar") == 0   ? &tiempoAlerta
                                                                   : nullptr;
    if (!tiempo) {
        return ErrorMensajeIA(mensaje, tamMensaje, "Parametro desconocido");
    }
    const int32_t pasos = PasosDeMilisegundos(valor);
    // With whole seconds of 15 steps, 999 ms gives 0 and is refused, 1000 ms gives 15, 666 seconds
    // give 9990, and 667 seconds give 10005, which is refused. The field is written only after
    // this check.
    if (pasos <= 0 || pasos >= kTiempoMaximo) {
        return ErrorMensajeIA(mensaje, tamMensaje, "El tiempo esta fuera de rango");
    }
    *tiempo = pasos;
    return 0;
}

bool CObjetivoDefensaSemiCoordinada::GetFlag(const char* nombre) const {
    if (nombre && std::strcmp(nombre, "Alertado") == 0) {
        return alertado;
    }
    // Worked out from the posts at the moment of the call, unlike the alert, which is a stored
    // flag.
    if (nombre && std::strcmp(nombre, "Combatiendo") == 0) {
        return EstoyCombatiendo();
    }
    return CObjetivo::GetFlag(nombre);
}

int CObjetivoDefensaSemiCoordinada::SerializarPuesto(CArchivo* archivo,
                                                     CContextoSerializacion* contexto,
                                                     TPuestoSemiCoordinado* puesto) {
    int resultado = 0;
    SerializarSiOk32(archivo, contexto, &resultado, &puesto->tipo);
    SerializarSiOk32(archivo, contexto, &resultado, &puesto->clave);
    if (resultado == 0) resultado = archivo->SerializarBool(&puesto->combatio);
    SerializarSiOk32(archivo, contexto, &resultado, &puesto->cuentaAlerta);
    if (resultado == 0) resultado = archivo->SerializarBool(&puesto->atacando);
    // The kind read from the archive is checked before it is used, since it decides below whether
    // a route or a point follows.
    if (resultado == 0 && !archivo->Escribiendo() && puesto->tipo != PUESTO_PATRULLA &&
        puesto->tipo != PUESTO_MANTENER) {
        return 1;
    }
    if (resultado == 0) resultado = SerializarTacticaPorTipo(archivo, contexto, &puesto->tactica);
    // Written even while the post attacks, so that after loading it still knows where to return.
    // Saving and loading must branch alike here or the rest of the record would be read out of
    // place.
    if (puesto->tipo == PUESTO_PATRULLA) {
        SerializarRefRuta(archivo, contexto, &resultado, &puesto->ruta, DarMundo());
    } else {
        SerializarFinitosSiOk(archivo, &resultado, {&puesto->punto.x, &puesto->punto.z});
    }
    return resultado;
}

int CObjetivoDefensaSemiCoordinada::Serializar(CArchivo* archivo,
                                               CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = AbrirRegistro(archivo, contexto, MARCO_AMBOS);
    int32_t cuenta = static_cast<int32_t>(puestos.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        puestos.clear();
        // The count is checked before anything is allocated: at 15 bytes a post, a count of 3
        // needs at least 45 bytes left in the archive.
        if (!CuentaLegible(archivo, cuenta, kBytesMinimosPuesto)) {
            return 1;
        }
        // Loading first makes empty posts, so that one loop below serves both directions: it
        // writes the existing posts or fills the new ones.
        for (int32_t i = 0; i < cuenta; i++) {
            puestos.push_back(std::make_unique<TPuestoSemiCoordinado>());
        }
    }
    for (const auto& puesto : puestos) {
        if (resultado == 0) resultado = SerializarPuesto(archivo, contexto, puesto.get());
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = archivo->SerializarBool(&alertado);
    if (resultado == 0) resultado = archivo->SerializarBool(&iluminarZonas);
    for (int32_t* campo : {&radioIluminacion, &tiempoIluminacion, &fase, &tiempoAlerta}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // A load that breaks off may leave posts filled only in part, so none is kept.
    if (resultado != 0 && !archivo->Escribiendo()) {
        puestos.clear();
    }
    return resultado;
}

void CObjetivoDefensaSemiCoordinada::DebugDraw(IRenderContext* contexto) {
    for (const auto& puesto : puestos) {
        if (puesto->tactica) {
            puesto->tactica->DebugDraw(contexto);
        }
    }
}

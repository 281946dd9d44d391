/*
 * Keeps one searching tactic for the wanted troops and a list of hunts, each with its own
 * following tactic and a single explorer. In Update, sightings read from the searcher go to Cazar,
 * which moves the explorer out of the search and into a new hunt. PasoCaceria then steps each hunt
 * and hands the explorer back to the searcher once the target is gone. A hunt's countdown and its
 * idAtaque together decide when ComprobarAtaque asks for a force. PonerRolTropa fills idAtaque in,
 * and PasoCaceria clears it when the brain no longer finds that objective.
 */
#include "ai/objectives/ObjetivoBusquedaYCaza.h"

#include <cstring>
#include <limits>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/ObjetivoExploradores.h"
#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/objectives/TacticaPropia.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "base/Archivo.h"
#include "script/ValorScript.h"
#include "troops/Tropa.h"

namespace {

constexpr int32_t kPotenciaMinimaAtaque = 20000;
constexpr int32_t kPotenciaMaximaAtaque = 30000;
// A plain distance; Init stores it squared, 35 becoming 1225.
constexpr float kRadioRecoleccion = 35.0f;
constexpr int32_t kMilisegundosEntreAtaques = 2000;
// Converts the interval to countdown steps by integer division: 2000 / 66 gives 30.
constexpr int32_t kMilisegundosPorPaso = 66;
// The smallest record of a hunt: four int32 and the presence byte.
constexpr int64_t kBytesCaceria = 17;

}  // namespace

// These values remain if Init stops early, because the working defaults are set only after the
// tactic has started.
void CObjetivoBusquedaYCaza::ReiniciarCampos() {
    cacerias.clear();
    exploradoresDeseados = -1;
    potenciaMinima = 0;
    potenciaMaxima = 0;
    radioRecoleccion2 = std::numeric_limits<float>::max();
    milisegundosEntreAtaques = std::numeric_limits<int32_t>::max();
    objetivos.Init();
}

int CObjetivoBusquedaYCaza::Init(CCerebroIA* nuevoCerebro,
                                 const std::vector<int32_t>& nuevosObjetivos) {
    End();
    ReiniciarCampos();
    // The list must be full before the tactic is initialised, since the tactic receives its
    // address.
    for (int32_t idObjetivo : nuevosObjetivos) {
        (void)objetivos.Anyadir(idObjetivo);
    }
    const int resultado =
        IniciarConTactica(nuevoCerebro, [this, nuevoCerebro](CTacticaExploracionSelectiva* t) {
            return t->Init(nuevoCerebro, &objetivos);
        });
    if (resultado != 0) {
        return resultado;
    }
    const TActitudIA* actitud = nuevoCerebro ? nuevoCerebro->DarActitud() : nullptr;
    // Without a brain or an attitude no explorers are wanted.
    exploradoresDeseados = actitud ? actitud->maxTropasExplorando : 0;
    potenciaMinima = kPotenciaMinimaAtaque;
    potenciaMaxima = kPotenciaMaximaAtaque;
    radioRecoleccion2 = kRadioRecoleccion * kRadioRecoleccion;
    milisegundosEntreAtaques = kMilisegundosEntreAtaques;
    return 0;
}

void CObjetivoBusquedaYCaza::End() {
    if (!EstaActivo()) {
        return;
    }
    cacerias.clear();
    CObjetivoTactica::End();
}

// Hands over the troops the objective already holds; without a tactic nothing happens.
void CObjetivoBusquedaYCaza::Preparar() {
    if (tactica) {
        for (int32_t idTropa : DarTropas()) {
            tactica->AddTropa(idTropa, nullptr);
        }
    }
}

void CObjetivoBusquedaYCaza::Comenzar() {
    CObjetivoTactica::Comenzar();
    PonerSubEstado(E_SUB_BASE_RUN);
}

void CObjetivoBusquedaYCaza::Update() {
    CObjetivo::Update();
    if (tactica) {
        tactica->Update();
    }
    // Runs before the loop below, so a new hunt is also stepped in the update that creates it.
    NuevosAvistamientos();
    for (size_t i = 0; i < cacerias.size();) {
        if (PasoCaceria(cacerias[i].get())) {
            ++i;
        } else {
            // The next hunt slides into this index, so i must not advance here.
            cacerias.erase(cacerias.begin() + std::ptrdiff_t(i));
        }
    }
    PedirExploradores(this, exploradoresDeseados, true);
    if (!tactica) {
        return;
    }
    // The objective follows the tactic into the running state first; the tactic's finish or abort
    // is read only in an update that begins with the objective already running.
    if (GetEstado() != E_BASE_RUN) {
        if (tactica->DarEstado() == E_BASE_RUN) {
            PonerEstado(E_BASE_RUN);
        }
    } else if (tactica->DarEstado() == E_BASE_FINALIZADO) {
        Finalizar();
    } else if (tactica->DarEstado() == E_BASE_ABORTADO) {
        Abortar();
    }
}

// Intervals from 0 to 65 ms give 0 steps, so the request is due at every check while no attack
// exists. An interval of -66 or less gives a negative count, which never equals 0, so no request
// is made.
int32_t CObjetivoBusquedaYCaza::PasosEntreAtaques() const {
    return milisegundosEntreAtaques / kMilisegundosPorPaso;
}

bool CObjetivoBusquedaYCaza::Cazado(int32_t idObjetivo) const {
    for (const auto& caceria : cacerias) {
        if (caceria->idObjetivo == idObjetivo) {
            return true;
        }
    }
    return false;
}

bool CObjetivoBusquedaYCaza::Cazando(int32_t idExplorador) const {
    for (const auto& caceria : cacerias) {
        if (caceria->idExplorador == idExplorador) {
            return true;
        }
    }
    return false;
}

void CObjetivoBusquedaYCaza::NuevosAvistamientos() {
    if (!tactica) {
        return;
    }
    // Copied: taking the explorer out of the tactic must not touch the list walked.
    const std::vector<TAvistamiento> avistamientos = tactica->DarAvistamientos();
    for (const TAvistamiento& avistamiento : avistamientos) {
        // Both tests see hunts added earlier in this loop. If explorers 4 and 5 both sight troop
        // 9, explorer 4 gets the hunt and 5 goes on searching; if 4 also sights troop 10, that
        // sighting is passed over.
        if (!Cazado(avistamiento.idVisto) && !Cazando(avistamiento.idExplorador)) {
            Cazar(avistamiento);
        }
    }
}

void CObjetivoBusquedaYCaza::Cazar(const TAvistamiento& avistamiento) {
    auto caceria = std::make_unique<TCaceria>();
    caceria->seguir.reset(new (std::nothrow) CTacticaExploracionSeguir);
    // Leaving here, before the explorer is touched, keeps it in the search when the following
    // tactic cannot be made.
    if (!caceria->seguir || caceria->seguir->Init(DarCerebro(), avistamiento.idVisto) != 0) {
        return;
    }
    tactica->QuitarTropa(avistamiento.idExplorador);
    caceria->seguir->AddTropa(avistamiento.idExplorador, nullptr);
    caceria->seguir->Start();
    caceria->idObjetivo = avistamiento.idVisto;
    caceria->idExplorador = avistamiento.idExplorador;
    // With 30 steps, the check below leaves 29 and the hunt's step in the same update leaves 28,
    // so the first request comes 28 updates later.
    caceria->cuenta = PasosEntreAtaques();
    cacerias.push_back(std::move(caceria));
    ComprobarAtaque(cacerias.back().get());
}

bool CObjetivoBusquedaYCaza::PasoCaceria(TCaceria* caceria) {
    // Forgets an attack that no longer exists, so that ComprobarAtaque can ask again. Any other
    // negative id also becomes -1, the only value read as no attack.
    if (caceria->idAtaque != -1 &&
        (caceria->idAtaque < 0 || !DarCerebro() ||
         !DarCerebro()->BuscarObjetivo(caceria->idAtaque))) {
        caceria->idAtaque = -1;
    }
    // With the explorer gone there is nobody to give back, so this test comes before the target's.
    if (!DarTropa(DarMundo(), caceria->idExplorador)) {
        return false;
    }
    if (!DarTropa(DarMundo(), caceria->idObjetivo)) {
        caceria->seguir->QuitarTropa(caceria->idExplorador);
        if (tactica) {
            tactica->AddTropa(caceria->idExplorador, nullptr);
        }
        return false;
    }
    caceria->seguir->Update();
    ComprobarAtaque(caceria);
    return true;
}

void CObjetivoBusquedaYCaza::ComprobarAtaque(TCaceria* caceria) {
    // The count stops at 0 while an attack exists, so once that attack disappears the next request
    // goes out at once instead of after a full interval.
    if (caceria->cuenta > 0) {
        caceria->cuenta--;
    }
    if (caceria->idAtaque != -1 || caceria->cuenta != 0) {
        return;
    }
    // Restarted before asking, so a request that brings no attack is repeated after one interval.
    caceria->cuenta = PasosEntreAtaques();
    const CTropa* explorador = DarTropa(DarMundo(), caceria->idExplorador);
    if (explorador) {
        const std::vector<int32_t> blancos = {caceria->idObjetivo};
        CrearNecesidadGrupo(caceria->idExplorador, potenciaMinima, potenciaMaxima,
                            radioRecoleccion2, explorador->DarPosicion2D(), &blancos);
    }
}

// The hunt is found by its explorer, the same id ComprobarAtaque puts in the request. A troop that
// is no hunt's explorer is ignored.
void CObjetivoBusquedaYCaza::PonerRolTropa(int32_t idTropa, int32_t valor) {
    for (const auto& caceria : cacerias) {
        if (caceria->idExplorador == idTropa) {
            caceria->idAtaque = valor;
            return;
        }
    }
}

void CObjetivoBusquedaYCaza::CalcularPrioridad() {
    PonerPrioridad(PrioridadExploradores(*this, exploradoresDeseados));
}

void CObjetivoBusquedaYCaza::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    ListarExploradoresLibres(*this, exploradoresDeseados, lista);
}

int CObjetivoBusquedaYCaza::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                     size_t tamMensaje) {
    if (!TieneClave(valores, cuenta)) {
        return ParametrosIncorrectos(mensaje, tamMensaje);
    }
    const char* clave = valores[0].DarTexto();
    struct TClaveEntera {
        const char* clave;
        int32_t CObjetivoBusquedaYCaza::*campo;
    };
    static constexpr TClaveEntera kEnteras[] = {
        {"POTENCIA_MAX_NECESARIA_POR_ATAQUE", &CObjetivoBusquedaYCaza::potenciaMaxima},
        {"POTENCIA_MIN_NECESARIA_POR_ATAQUE", &CObjetivoBusquedaYCaza::potenciaMinima},
        {"MILISEGUNDOS_ENTRE_ATAQUE", &CObjetivoBusquedaYCaza::milisegundosEntreAtaques},
    };
    const TClaveEntera* entero = nullptr;
    for (const TClaveEntera& candidata : kEnteras) {
        if (std::strcmp(clave, candidata.clave) == 0) {
            entero = &candidata;
        }
    }
    int32_t parametro = 0;
    const bool radio = std::strcmp(clave, "RADIO_RECOLECCION_TROPAS_PARA_ATACAR") == 0;
    const bool exploracion = BuscarParametroExploracion(clave, &parametro);
    if (!entero && !radio && !exploracion) {
        return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
    }
    // Script numbers arrive as floats, even for the integer fields, which are truncated below.
    if (cuenta < 2 || valores[1].DarTipo() != SCRIPT_FLOAT) {
        return ParametrosIncorrectos(mensaje, tamMensaje);
    }
    const float valor = valores[1].DarFloat();
    if (entero) {
        this->*entero->campo = TruncarFloatScript(valor);
    } else if (radio) {
        // Squared like the default, so the script gives a plain distance and its sign is lost.
        radioRecoleccion2 = valor * valor;
    } else if (tactica) {
        // Without a tactic the keyword is still accepted, with no effect.
        AplicarParametroExploracion(&tactica->DarRejilla(), parametro, valor);
    }
    return 0;
}

int CObjetivoBusquedaYCaza::SerializarCacerias(CArchivo* archivo,
                                               CContextoSerializacion* contexto) {
    int32_t cuenta = int32_t(cacerias.size());
    int resultado = archivo->SerializarEntero32(&cuenta);
    if (resultado != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        cacerias.clear();
        // Rejects a count the remaining bytes cannot hold before any hunt is allocated.
        if (!CuentaLegible(archivo, cuenta, kBytesCaceria)) {
            return 1;
        }
        // Empty hunts are made first so that the loop below serves both loading and saving.
        for (int32_t i = 0; i < cuenta; ++i) {
            cacerias.push_back(std::make_unique<TCaceria>());
        }
    }
    for (const auto& caceria : cacerias) {
        SerializarSiOk32(archivo, contexto, &resultado, &caceria->idObjetivo);
        SerializarSiOk32(archivo, contexto, &resultado, &caceria->idExplorador);
        SerializarSiOk32(archivo, contexto, &resultado, &caceria->cuenta);
        if (resultado == 0) {
            resultado = SerializarTacticaPropia(archivo, contexto, &caceria->seguir);
        }
        SerializarSiOk32(archivo, contexto, &resultado, &caceria->idAtaque);
        if (resultado != 0) {
            return resultado;
        }
    }
    return 0;
}

int CObjetivoBusquedaYCaza::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    if (resultado == 0) resultado = SerializarTactica(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarCacerias(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // The fields are four bytes wide each, the float included, so one call handles them all. Their
    // order is part of the saved format.
    for (void* campo : {static_cast<void*>(&exploradoresDeseados),
                        static_cast<void*>(&potenciaMinima), static_cast<void*>(&potenciaMaxima),
                        static_cast<void*>(&radioRecoleccion2),
                        static_cast<void*>(&milisegundosEntreAtaques)}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = archivo->SerializarListaEnteros(&objetivos);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0 && !archivo->Escribiendo()) {
        // A partly read hunt may have ids but no following tactic, which PasoCaceria uses without
        // checking.
        cacerias.clear();
        tactica.reset();
    }
    return resultado;
}

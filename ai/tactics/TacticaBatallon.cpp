#include "ai/tactics/TacticaBatallon.h"

#include <cstring>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParamsPareja.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ParametrosIA.h"
#include "base/Archivo.h"
#include "script/ValorScript.h"
#include "world/ContextoSerializacion.h"
#include "world/Ente.h"
#include "world/Mundo.h"

CTacticaBatallon::~CTacticaBatallon() {
    CTacticaBatallon::End();
}

int CTacticaBatallon::Init(CCerebroIA* nuevoCerebro) {
    int resultado = CTactica::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    batallon = new (std::nothrow) CBatallon();
    resultado = batallon ? batallon->Init(mundo, cerebro, DarCivilizacion()) : 1;
    if (resultado != 0) {
        End();
    }
    return resultado;
}

void CTacticaBatallon::End() {
    if (!activa) {
        return;
    }
    TerminarBatallonPropio(&batallon);
    CTactica::End();
}

void CTacticaBatallon::Update() {
    if (batallon) {
        batallon->Update();
    }
    if (!batallon || batallon->NumTropas() < 1) {
        Abortar();
    }
}

void CTacticaBatallon::GetTropas(CLista<int32_t>* tropas) const {
    if (!batallon) {
        CTactica::GetTropas(tropas);
    } else if (tropas) {
        batallon->DarTropas(tropas, nullptr, 0, 0, 0, 0);
    }
}

bool CTacticaBatallon::ContieneTropa(int32_t idTropa) const {
    return batallon && batallon->ContieneTropa(idTropa);
}

bool CTacticaBatallon::TieneTropas() const {
    return batallon && batallon->NumTropas() > 0;
}

void CTacticaBatallon::AddTropa(int32_t idTropa, void*) {
    const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    if (ente && ente->DarTipo() == TIPO_TROPA && batallon && batallon->AceptaTropas()) {
        batallon->AnyadirTropa(idTropa, nullptr);
    }
}

void CTacticaBatallon::AnyadirTropaConPropiedades(int32_t idTropa, uint32_t bitsPropios) {
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa || !batallon) {
        return;
    }
    auto* propios = new (std::nothrow) CParejaBandosTropa;
    if (!propios) {
        return;
    }
    (void)propios->CargarPropiedades(tropa, mundo);
    propios->PonerBitsPropios(bitsPropios, true);
    batallon->AnyadirTropa(idTropa, propios);
}

bool CTacticaBatallon::QuitarTropa(int32_t idTropa) {
    return batallon && batallon->QuitarTropa(idTropa);
}

bool CTacticaBatallon::EstaCombatiendo() const {
    return batallon && batallon->HayAccionEnMarcha();
}

TVector2D CTacticaBatallon::GetPosicion() const {
    TVector2D punto{0.0f, 0.0f};
    if (batallon && !batallon->DarPosicionAccesible(&punto, nullptr)) {
        punto = TVector2D{0.0f, 0.0f};
    }
    return punto;
}

void CTacticaBatallon::DebugDraw(IRenderContext* contexto) {
    CTactica::DebugDraw(contexto);
    if (batallon) {
        batallon->DebugDraw(contexto);
    }
}

bool CTacticaBatallon::HaTerminadoAccion() const {
    return batallon && batallon->HaTerminadoAccion();
}

bool CTacticaBatallon::HayEnemigosCerca() const {
    if (!batallon) {
        return false;
    }
    CLista<int32_t> enemigos;
    batallon->BuscarEnemigos(&enemigos, kRadioEnemigosCerca, nullptr);
    return enemigos.DarNumElementos() > 0;
}

int CTacticaBatallon::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarBatallonPropio(archivo, contexto, &batallon);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

void TerminarBatallonPropio(CBatallon** batallon) {
    if (*batallon) {
        (*batallon)->End();
        delete *batallon;
        *batallon = nullptr;
    }
}

int SerializarBatallonPropio(CArchivo* archivo, CContextoSerializacion* contexto,
                             CBatallon** batallon) {
    bool conGrupo = *batallon != nullptr;
    if (archivo->SerializarBool(&conGrupo) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        delete *batallon;
        *batallon = conGrupo ? new (std::nothrow) CBatallon() : nullptr;
        if (conGrupo && !*batallon) {
            return 1;
        }
    }
    return *batallon ? (*batallon)->Serializar(archivo, contexto) : 0;
}

namespace {

// The attitudes a script may give a group's action.
struct TActitudScript {
    const char* nombre;
    int32_t actitud;
};
constexpr TActitudScript kActitudesScript[] = {
    {"Ofensiva", E_ACTITUD_OFENSIVA},
    {"Defensiva", E_ACTITUD_DEFENSIVA},
    {"Inapelable", E_ACTITUD_INAPELABLE},
};

// What a keyword on one troop of the tactic does to the member's record.
enum class TEfectoMiembro { PonerBit, DistanciaEnemigo, MaxMovimiento, QuitarBit };

struct TParamMiembro {
    const char* palabra;
    TEfectoMiembro efecto;
    uint32_t bit;
};
constexpr TParamMiembro kParamsMiembro[] = {
    {"NoCombate", TEfectoMiembro::PonerBit, PAREJA_TROPA_SIN_COMBATE},
    {"PuedeHuir", TEfectoMiembro::PonerBit, PAREJA_TROPA_PUEDE_HUIR},
    {"DistMaxEnemigo", TEfectoMiembro::DistanciaEnemigo, PAREJA_TROPA_DISTANCIA_ENEMIGO},
    {"DistEnemigoNoLimite", TEfectoMiembro::QuitarBit, PAREJA_TROPA_DISTANCIA_ENEMIGO},
    {"MaxMovimiento", TEfectoMiembro::MaxMovimiento, PAREJA_TROPA_MOVIMIENTO_LIMITADO},
    {"MovimientoNoLimite", TEfectoMiembro::QuitarBit, PAREJA_TROPA_MOVIMIENTO_LIMITADO},
};

const TParamMiembro* BuscarParamMiembro(const char* palabra) {
    for (const TParamMiembro& param : kParamsMiembro) {
        if (std::strcmp(param.palabra, palabra) == 0) {
            return &param;
        }
    }
    return nullptr;
}

// Whether the call carries the troop name and, for the keywords that take one, the value.
bool ArgumentosMiembro(const TParamMiembro& param, const CValorScript* valores, int cuenta) {
    switch (param.efecto) {
    case TEfectoMiembro::PonerBit:
        return cuenta >= 3 && EsTextoScript(valores[1]) && EsBoolScript(valores[2]);
    case TEfectoMiembro::DistanciaEnemigo:
    case TEfectoMiembro::MaxMovimiento:
        return cuenta >= 3 && EsTextoScript(valores[1]) && EsFloatScript(valores[2]);
    case TEfectoMiembro::QuitarBit:
        break;
    }
    return cuenta >= 2 && EsTextoScript(valores[1]);
}

void AplicarParamMiembro(const TParamMiembro& param, const CValorScript* valores,
                         CParejaBandosTropa* miembro) {
    switch (param.efecto) {
    case TEfectoMiembro::PonerBit:
        miembro->PonerBitsPropios(param.bit, valores[2].DarBool());
        break;
    case TEfectoMiembro::DistanciaEnemigo:
        miembro->PonerDistanciaMaxEnemigo(valores[2].DarFloat());
        miembro->PonerBitsPropios(param.bit, true);
        break;
    case TEfectoMiembro::MaxMovimiento:
        miembro->PonerMaxMovimiento(valores[2].DarFloat());
        break;
    case TEfectoMiembro::QuitarBit:
        miembro->PonerBitsPropios(param.bit, false);
        break;
    }
}

bool BuscarActitudScript(const char* nombre, int32_t* actitud) {
    for (const TActitudScript& candidata : kActitudesScript) {
        if (std::strcmp(candidata.nombre, nombre) == 0) {
            *actitud = candidata.actitud;
            return true;
        }
    }
    return false;
}

int ParamActitud(CBatallon* batallon, const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) {
    int32_t actitud = E_ACTITUD_OFENSIVA;
    const int resultado = LeerActitudScript(valores, cuenta, &actitud, mensaje, tamMensaje);
    if (resultado == 0) {
        (void)batallon->PonerActitud(actitud);
    }
    return resultado;
}

// A keyword on one troop of the tactic: checked, looked up, then applied to its member.
int ParamMiembro(const TParamMiembro& param, CMundo* mundo, const CBatallon* batallon,
                 const CValorScript* valores, int cuenta, char* mensaje, size_t tamMensaje) {
    if (!ArgumentosMiembro(param, valores, cuenta)) {
        return ErrorMensajeIA(mensaje, tamMensaje,
                              param.efecto == TEfectoMiembro::QuitarBit
                                  ? "Se debe dar el nombre de una tropa"
                                  : "Error en los parametros");
    }
    const CEnte* ente = BuscarEntePorNombre(mundo, valores[1].DarTexto());
    if (!ente || ente->DarTipo() != TIPO_TROPA) {
        return ErrorMensajeIA(mensaje, tamMensaje, "La tropa no existe");
    }
    if (!batallon || !batallon->ContieneTropa(ente->DarHandle())) {
        return ErrorMensajeIA(mensaje, tamMensaje, "La tropa no pertenece a la tactica");
    }
    if (CParejaBandosTropa* miembro = batallon->DarDatosMiembro(ente->DarHandle())) {
        AplicarParamMiembro(param, valores, miembro);
    }
    return 0;
}

}  // namespace

int LeerActitudScript(const CValorScript* valores, int cuenta, int32_t* actitud, char* mensaje,
                      size_t tamMensaje) {
    if (cuenta < 2 || !EsTextoScript(valores[1]) || !valores[1].DarTexto()) {
        return ErrorMensajeIA(mensaje, tamMensaje, "La actitud debe ser una cadena");
    }
    if (!BuscarActitudScript(valores[1].DarTexto(), actitud)) {
        return ErrorMensajeIA(mensaje, tamMensaje, "La actitud no existe");
    }
    return 0;
}

int CTacticaBatallon::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                               size_t tamMensaje) {
    if (!valores || cuenta < 1 || !EsTextoScript(valores[0]) || !valores[0].DarTexto()) {
        return ErrorMensajeIA(mensaje, tamMensaje, "Error en los parametros");
    }
    const char* palabra = valores[0].DarTexto();
    if (const TParamMiembro* param = BuscarParamMiembro(palabra)) {
        return ParamMiembro(*param, mundo, batallon, valores, cuenta, mensaje, tamMensaje);
    }
    // A tactic loaded without its group has nothing these keywords could change.
    if (!batallon) {
        return 0;
    }
    if (std::strcmp(palabra, "ActitudBatallon") == 0) {
        return ParamActitud(batallon, valores, cuenta, mensaje, tamMensaje);
    }
    TClaveParamPareja clave{};
    // Only the strategies' pair takes the selective attack.
    if (!BuscarClaveParamPareja(palabra, &clave) || clave == TClaveParamPareja::AtaqueSelectivo) {
        return 0;
    }
    const TLlamadaParamPareja llamada{valores,    cuenta, mensaje,
                                      tamMensaje, mundo,  batallon->DarParametros(),
                                      cerebro ? cerebro->DarDefTipoTropa() : nullptr};
    const int resultado = AplicarParamPareja(clave, llamada);
    if (resultado == 0 && clave == TClaveParamPareja::UsarCombateListo &&
        batallon->DarMovimientoGrupo()) {
        // A mode that cannot be made leaves the controller without one, as a fresh group is.
        (void)batallon->DarMovimientoGrupo()->CambiarModoCombate(valores[1].DarBool());
    }
    return resultado;
}


/*
 * Reads weapon definitions from data blocks, registers them and computes the damage a weapon
 * deals, either per attack or spread over ticks. LeerDefArma drives the loading: it creates a
 * record, fills it through TDefArma::Leer, converts its attack period from seconds to ticks and
 * passes it to the registry. The per-tick results depend on that conversion, because it is what
 * sets ritmo. Damage against a defence is worked out kind by kind, with the formation bonuses of
 * both sides, and fire takes no part in these sums.
 */
#include "defs/DefArma.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "base/LectorDatos.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"

namespace {

// These ids only tie a keyword in kClaves to its case in TDefArma::Leer. Gaps and order do not
// matter, but two keywords with the same id would run the same case.
enum : int32_t {
    PC_DANYO = 0,
    PC_UNIDAD = 2,
    PC_ESTADO = 3,
    PC_ZONA_INF = 4,
    PC_MULT = 5,
    PC_INFINITO = 8,
    PC_MUNICION = 9,
    PC_USOS = 10,
    PC_RANGO_MIN = 11,
    PC_RANGO_MAX = 12,
    PC_TIPO_DANYO = 13,
    PC_DISTANCIA_EMBESTIDA = 14,
    PC_RADIO_AREA = 15,
    PC_COEF_AREA_A = 16,
    PC_COEF_AREA_B = 17,
    PC_FUEGO_ALIADO = 18,
    PC_RITMO = 19,
    PC_TIPO_VUELO = 20,
    PC_VEL_VUELO = 21,
    PC_OBJETO = 22,
    PC_PRECISION = 23,
    PC_TIPO = 27,
    PC_RAZA = 45,
    PC_FLAG = 114,
    PC_TIPOLOGIA_DANYO = 152,
};

const TPalabraClave kClaves[] = {
    {PC_DANYO, "*DANYO"},
    {PC_UNIDAD, "*UNIDAD"},
    {PC_ESTADO, "*ESTADO"},
    {PC_ZONA_INF, "*ZONA_INF"},
    {PC_MULT, "*MULT"},
    {PC_INFINITO, "*INFINITO"},
    {PC_MUNICION, "*MUNICION"},
    {PC_USOS, "*USOS"},
    {PC_RANGO_MIN, "*RANGO_MIN"},
    {PC_RANGO_MAX, "*RANGO_MAX"},
    {PC_TIPO_DANYO, "*TIPO_DANYO"},
    {PC_DISTANCIA_EMBESTIDA, "*DISTANCIA_EMBESTIDA"},
    {PC_RADIO_AREA, "*RADIO_AREA"},
    {PC_COEF_AREA_A, "*COEF_AREA_A"},
    {PC_COEF_AREA_B, "*COEF_AREA_B"},
    {PC_FUEGO_ALIADO, "*FUEGO_ALIADO"},
    {PC_RITMO, "*RITMO"},
    {PC_TIPO_VUELO, "*TIPO_VUELO"},
    {PC_VEL_VUELO, "*VEL_VUELO"},
    {PC_OBJETO, "*OBJETO"},
    {PC_PRECISION, "*PRECISION"},
    {PC_TIPO, "*TIPO"},
    {PC_RAZA, "*RAZA"},
    {PC_FLAG, "*FLAG"},
    {PC_TIPOLOGIA_DANYO, "*TIPOLOGIA_DANYO"},
};

const TValorNombre kTiposDanyo[] = {
    {DANYO_AREA, "DANYO_AREA"},
    {DANYO_MOVIMIENTO, "DANYO_MOVIMIENTO"},
    {DANYO_FINAL, "DANYO_FINAL"},
};

const TValorNombre kTiposArma[] = {
    {TIPO_CC, "TIPO_CC"},
    {TIPO_DISTANCIA, "TIPO_DISTANCIA"},
};

const TValorNombre kTipologiasDanyo[] = {
    {CUERPO_A_CUERPO, "CUERPO_A_CUERPO"},
    {IMPACTO, "IMPACTO"},
    {PROYECTIL, "PROYECTIL"},
    {FUEGO, "FUEGO"},
};

const TValorNombre kFlags[] = {
    {FLAG_ARMA_FUEGO, "FLAG_FUEGO"},
    {FLAG_ARMA_DESMANTELAR, "FLAG_DESMANTELAR"},
    {FLAG_ARMA_CUERPO_A_CUERPO, "FLAG_CUERPO_A_CUERPO"},
    {FLAG_ARMA_DEFENSA_MAQUINA, "FLAG_DEFENSA_MAQUINA"},
    {FLAG_ARMA_METRALLA, "FLAG_METRALLA"},
    {FLAG_ARMA_NOCARGA, "FLAG_NOCARGA"},
    {FLAG_ARMA_CONTENEDOR, "FLAG_CONTENEDOR"},
    {FLAG_ARMA_CALCULAR_ALTURA, "FLAG_CALCULAR_ALTURA"},
};

// A weapon with no rate (or a rate that is not above zero) would attack 1/0 times a tick: it
// gets a clear warning and one attack a second.
void ConvertirRitmo(TDefArma* arma) {
    // periodo comes in as seconds and goes out as ticks, so this must run just once per record. It
    // must also wait for the whole block, because the warning names unidad and estado, which may
    // come after *RITMO in the file.
    float segundos = arma->periodo;
    // Written as a negated comparison so that NaN also takes the default; a test for <= 0 would
    // let it through.
    if (!(segundos > 0.0f)) {
        // Room for two definition texts, the slash and the terminator.
        char nombre[2 * kLongitudTextoDefinicion + 2];
        std::snprintf(nombre, sizeof(nombre), "%s/%s", arma->unidad, arma->estado);
        AvisarDefinicion("Arma %s sin *RITMO v\xE1lido: ataca una vez por segundo", nombre);
        segundos = kRitmoPorDefecto;
    }
    arma->periodo = segundos * kTicksPorSegundoRitmo;
    // The reciprocal is the number of attacks per tick, the factor that spreads damage over ticks:
    // a period of 20 ticks gives 0.05.
    arma->ritmo = 1.0f / arma->periodo;
}

// Both sides of one damage kind with their formation bonuses (percentages added to the base).
int32_t TerminoContraDefensa(int32_t arma, int32_t bonoAtaque, int32_t defensa,
                             int32_t bonoDefensa) {
    if (arma == 0) {
        return 0;
    }
    // The defence works as the percentage of damage let through: a higher value means more damage,
    // and 0 stops this kind entirely. For example, weapon 20 with bonus 50 becomes 30, defence 40
    // with bonus 25 becomes 50, and 50 * 30 * 0.01 gives 15.
    const float defensaTotal = static_cast<float>(ProductoEnteros(defensa, bonoDefensa)) * 0.01f +
                               static_cast<float>(defensa);
    const float ataqueTotal =
        static_cast<float>(ProductoEnteros(arma, bonoAtaque)) * 0.01f + static_cast<float>(arma);
    const int32_t termino = TruncarAEntero(defensaTotal * ataqueTotal * 0.01f);
    // A negative term becomes 0, so that one kind cannot cancel the damage of another.
    return termino > 0 ? termino : 0;
}

// Used for a side without a formation: bonuses of 0 leave the base values unchanged.
const TDanyo kSinBonificacion = {};

}  // namespace

int TDefArma::Leer(CLectorDatos* lector) {
    *this = TDefArma{};
    // These defaults must come after the reset and before the read, so that a block without the
    // keyword keeps them.
    tipoDanyo = DANYO_FINAL;
    tipologiaDanyo = CUERPO_A_CUERPO;
    coefAreaB = 1.0f;
    return LeerBloque(lector, kClaves, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        // The only case that passes on a status of its own; the others end in the 0 below. A
        // repeated *DANYO block replaces the earlier amounts instead of merging, because LeerDanyo
        // zeroes the record first.
        case PC_DANYO: return LeerDanyo(&danyo, bloque);
        case PC_UNIDAD: LeerTexto(bloque, unidad); break;
        case PC_ESTADO: LeerTexto(bloque, estado); break;
        case PC_ZONA_INF: bloque->LeerEntero(&zonaInf, 0); break;
        case PC_MULT: bloque->LeerFloat(&mult, 0.0f); break;
        case PC_INFINITO: infinito = LeerSi(bloque); break;
        case PC_MUNICION: LeerTexto(bloque, municion); break;
        case PC_USOS: bloque->LeerEntero(&usos, 0); break;
        case PC_RANGO_MIN: bloque->LeerFloat(&rangoMin, 0.0f); break;
        case PC_RANGO_MAX: bloque->LeerFloat(&rangoMax, 0.0f); break;
        case PC_TIPO_DANYO:
            LeerSimbolo(bloque, kTiposDanyo, "Tipo de da\xF1o %s no reconocido", &tipoDanyo);
            break;
        case PC_DISTANCIA_EMBESTIDA: bloque->LeerFloat(&distanciaEmbestida, 0.0f); break;
        case PC_RADIO_AREA: bloque->LeerFloat(&radioArea, 0.0f); break;
        case PC_COEF_AREA_A: bloque->LeerFloat(&coefAreaA, 0.0f); break;
        case PC_COEF_AREA_B: bloque->LeerFloat(&coefAreaB, 0.0f); break;
        case PC_FUEGO_ALIADO: fuegoAliado = LeerSi(bloque); break;
        case PC_RITMO: bloque->LeerFloat(&periodo, 0.0f); break;
        case PC_TIPO_VUELO: LeerTexto(bloque, tipoVuelo); break;
        case PC_VEL_VUELO: bloque->LeerEntero(&velVuelo, 0); break;
        case PC_OBJETO: LeerTexto(bloque, objeto); break;
        case PC_PRECISION: bloque->LeerEntero(&precision, 0); break;
        case PC_TIPO:
            LeerSimbolo(bloque, kTiposArma, "Tipo de arma %s no reconocido", &tipo);
            break;
        case PC_RAZA: LeerTexto(bloque, raza); break;
        case PC_FLAG: LeerFlagArma(bloque, "Flag %s no reconocido", &flags); break;
        case PC_TIPOLOGIA_DANYO:
            LeerSimbolo(bloque, kTipologiasDanyo, "Tipologia de da\xF1o %s no reconocido",
                        &tipologiaDanyo);
            break;
        default: break;
        }
        return 0;
    });
}

int32_t TDefArma::DanyoPorTick() const {
    // Widened to 64 bits before the first addition, since four amounts from a data file can exceed
    // the 32-bit range.
    const int64_t suma = static_cast<int64_t>(danyo.melee) + danyo.proyectil + danyo.golpe +
                         danyo.edificio;
    // Rounded up so that a weak or slow weapon still deals damage: a sum of 30 at 0.05 attacks per
    // tick is 1.5 and gives 2, and a small positive product gives 1. Negative results become 0
    // below.
    const int32_t porTick = TruncarAEntero(std::ceil(static_cast<float>(suma) * ritmo));
    return porTick < 1 ? 0 : porTick;
}

bool LeerFlagArma(CLectorDatos* lector, const char* aviso, uint32_t* flags) {
    // Lets other code read weapon flags with its own warning text while kFlags stays private to
    // this unit.
    return LeerFlag(lector, kFlags, aviso, flags);
}

int LeerDefArma(CLectorDatos* lector) {
    TDefArma* arma = CrearDefinicion<TDefArma>();
    if (!arma) {
        return 1;
    }
    const int estado = arma->Leer(lector);
    if (estado != 0) {
        DestruirDefinicion(arma);
        return estado;
    }
    // Has to come after a successful read and before registration, so that the registry receives a
    // record with periodo in ticks and ritmo set.
    ConvertirRitmo(arma);
    return RegistrarDefArma(arma);
}

int32_t CalcularDanyoArmaContraDefensa(const TDefArma& arma, const CDefFormacion* atacante,
                                       const TDanyo& defensa, const CDefFormacion* defensor,
                                       bool porTick) {
    // A null formation is allowed and means no bonus, but a formation that is given must have its
    // bonus record set, since the pointer is followed unchecked. The same holds for the defender.
    const TDanyo& ataque = atacante ? *atacante->bonificacionDanyo : kSinBonificacion;
    const TDanyo& proteccion = defensor ? *defensor->bonificacionDefensa : kSinBonificacion;
    // Each term can reach INT32_MAX, so the four are added in 64 bits and the total is then held
    // to the 32-bit range.
    int64_t suma = TerminoContraDefensa(arma.danyo.melee, ataque.melee, defensa.melee,
                                        proteccion.melee);
    suma += TerminoContraDefensa(arma.danyo.proyectil, ataque.proyectil, defensa.proyectil,
                                 proteccion.proyectil);
    suma += TerminoContraDefensa(arma.danyo.golpe, ataque.golpe, defensa.golpe, proteccion.golpe);
    suma += TerminoContraDefensa(arma.danyo.edificio, ataque.edificio, defensa.edificio,
                                 proteccion.edificio);
    int32_t total = TruncarAEntero(static_cast<double>(suma));
    if (porTick) {
        // Scaled once on the total, not per kind, so rounding up adds less than one point: 45 at
        // 0.1 attacks per tick is 4.5 and gives 5. It needs the ritmo set by ConvertirRitmo.
        total = TruncarAEntero(std::ceil(static_cast<float>(total) * arma.ritmo));
    }
    return total < 1 ? 0 : total;
}

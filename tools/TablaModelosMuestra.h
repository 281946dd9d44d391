#pragma once
// The sample models' table: each model's name, how it is built, its colour, its meshes and size,
// in the order of the model catalogue "Def\Modelos.dat". Apart from the model writer
// (ModelosMuestra.h) so that a test can read the models' colours without the engine's types.
#include <cstdint>
#include <vector>

namespace modelos_muestra {

struct TAnimacionMuestra {
    const char* nombre;
    int32_t duracion;
};
using Animaciones = std::vector<TAnimacionMuestra>;

// The height of a standing figure (soldier or villager), feet to the top of its head: the units
// drawn with one give it as their *ALTO, the box a click picks them by.
constexpr float kAltoFigura = 1.74f;
// The pelvis's height, and the head's bottom over the pelvis, in a standing figure.
constexpr float kAltoPelvis = 0.9f;
constexpr float kBaseCabeza = 0.62f;

// The fort's gate in its own frame (x across the wall, z along it): the lintel's underside and
// top, and the half sizes of its frame. The gate's roof stands on the lintel's top.
constexpr float kLintelPuerta = 3.3f;
constexpr float kCimaPuerta = 4.3f;
constexpr float kMitadAnchoPuerta = 0.55f;
constexpr float kMitadLargoPuerta = 1.25f;

// How a model is built.
enum class EForma {
    Soldado, Jinete, Maquina, Cuadrupedo, Pajaro, Estructura, Pendon, Bandera, Marcador, Puerta,
    Tejado, Escala, EscalaMuro, TorreAsalto, Carro
};

struct TModeloMuestra {
    const char* nombre;
    EForma forma;
    uint32_t color;                    // the people's or the material's colour (ARGB)
    std::vector<const char*> objetos;  // the weapon of a soldier; the meshes of a structure
    float tamano = 1.0f;
    // A structure's animations: their names and lengths, which the simulation plays; a soldier's
    // or a four-legged body's own beyond every one's.
    Animaciones animaciones = {};
};

// The sample models, in the catalogue's order.
inline const std::vector<TModeloMuestra>& Modelos() {
    static const std::vector<TModeloMuestra> modelos = {
        {"velite", EForma::Soldado, 0xFFC04030, {"lanza"}},
        {"legionario", EForma::Soldado, 0xFFC02020, {"gladius"}},
        {"sagitario", EForma::Soldado, 0xFFD06040, {"arco"}},
        {"centurion", EForma::Soldado, 0xFFE0C040, {"vara"}},
        {"guerrero_galo", EForma::Soldado, 0xFF40A040, {"espada"}},
        {"hachero", EForma::Soldado, 0xFF308030, {"hacha"}},
        {"jefe_galo", EForma::Soldado, 0xFF60C060, {"espada"}},
        {"arquero_barbaro", EForma::Soldado, 0xFF709050, {"arco"}},
        {"lancero", EForma::Soldado, 0xFFC0A060, {"lanza"}},
        {"arquero_nubio", EForma::Soldado, 0xFFA08050, {"arco"}},
        {"guardia_faraon", EForma::Soldado, 0xFF4060C0, {"jepesh"}},
        {"general_egipcio", EForma::Soldado, 0xFF6080E0, {"vara"}},
        // The healer of every people: white cloth and a staff.
        {"medico", EForma::Soldado, 0xFFE8E4D8, {"vara"}},
        {"equite", EForma::Jinete, 0xFFC02020, {}},
        {"jinete_germano", EForma::Jinete, 0xFF40A040, {}},
        {"jinete_egipcio", EForma::Jinete, 0xFF4060C0, {}},
        {"ariete", EForma::Maquina, 0xFF8A6A40, {}},
        {"catapulta", EForma::Maquina, 0xFF9A7A50, {}},
        {"escorpion", EForma::Maquina, 0xFF7A5A30, {}},
        {"lobo", EForma::Cuadrupedo, 0xFF707070, {}, 0.8f},
        {"ciervo", EForma::Cuadrupedo, 0xFFA07040, {}, 1.2f},
        {"pajaro", EForma::Pajaro, 0xFF404040, {}},
        {"aldeano", EForma::Soldado, 0xFFB09070, {}},
        {"pueblo_galo", EForma::Estructura, 0xFFA08060,
         {"casas", "empalizada", "casas_quemadas", "ruinas"}, 3.0f},
        {"impactos", EForma::Estructura, 0xFFB0A080, {"astillas", "polvo"}, 0.3f},
        {"barracon", EForma::Estructura, 0xFFB09060,
         {"barracon", "barracon_roto", "derrumbe_1", "derrumbe_2", "ruinas"}, 3.0f},
        {"guarnicion", EForma::Estructura, 0xFF908070, {"fuerte", "fuerte_roto", "ruinas"}, 4.0f},
        {"puente_madera", EForma::Estructura, 0xFF806040,
         {"tablero", "pilares", "vigas", "tablero_roto", "restos"}, 2.0f},
        {"puerta", EForma::Puerta, 0xFF705030, {"hojas", "hojas_rotas", "hueco"}, 2.0f,
         {{"ABRIR", 990}}},
        {"tejado", EForma::Tejado, 0xFF804030, {"tejado", "tejado_roto"}},
        {"torre", EForma::Estructura, 0xFF908878, {"torre", "andamiaje", "torre_rota", "ruinas"},
         2.5f},
        {"andamio", EForma::Estructura, 0xFF9A8058, {"postes", "postes_1", "postes_2", "restos"},
         2.0f},
        {"proyectiles", EForma::Estructura, 0xFF605040,
         {"flecha", "flecha_fuego", "francisca", "pilum", "virote", "piedra", "red",
          "bolas"},
         0.4f},
        {"VACIO", EForma::Estructura, 0xFFFFFFFF, {"vacio"}, 0.0f},
        {"Pendon_Viento", EForma::Pendon, 0xFFC02020, {}},
        {"TG_BANDERA_BASE", EForma::Bandera, 0xFF2040C0, {}},
        // The minimap's notice markers.
        {"info_minimapa", EForma::Marcador, 0xFFE9ED33, {}, 1.0f},
        {"ataque_minimapa", EForma::Marcador, 0xFFFF0000, {}, 1.2f},
        {"aviso_minimapa", EForma::Marcador, 0xFFFFFFFF, {}, 1.0f},
        {"ataque_heroe_minimapa_r", EForma::Marcador, 0xFFFF2020, {}, 1.5f},
        // The assault ladder: carried by its bearers and raised against a wall, the bearers with
        // their ladder gestures, and the ladder left standing against the wall.
        {"escala", EForma::Escala, 0xFF9A7040, {}, 1.0f,
         {{"REPOSO", 660}, {"ANDAR", 660}, {"CORRER", 462}, {"COGER", 660}, {"COLOCAR", 990},
          {"MORIR", 660}}},
        {"escalero", EForma::Soldado, 0xFFC06040, {"gladius"}, 1.0f,
         {{"REPOSO_ESCALA_DCHA", 990}, {"REPOSO_ESCALA_IZQ", 990}, {"CORRER_ESCALA_DCHA", 462},
          {"CORRER_ESCALA_IZQ", 462}, {"LEVANTAR_ESCALA_DCHA", 990},
          {"LEVANTAR_ESCALA_IZQ", 990}, {"INCAR_ESCALA_DCHA", 990}, {"INCAR_ESCALA_IZQ", 990},
          {"SUBIR_MURALLA", 660}}},
        {"escala_muro", EForma::EscalaMuro, 0xFF9A7040, {"escala", "escala_rota"}},
        // The assault tower: a tall frame on wheels whose ramp drops onto the wall top.
        {"torre_asalto", EForma::TorreAsalto, 0xFF7A6040, {}, 1.0f,
         {{"REPOSO", 660}, {"ANDAR", 660}, {"GIRAR", 660}, {"BAJAR_RAMPA", 990},
          {"SUBIR_RAMPA", 990}, {"DESTRUIR", 1320}}},
        // The supply cart and its draught horses; the second horse has its own idle and death.
        {"carro", EForma::Carro, 0xFF8A6A40, {}, 1.0f,
         {{"REPOSO", 660}, {"ANDAR", 660}, {"CORRER", 462}, {"FRENAR_CORRER_2", 528},
          {"MORIR", 990}}},
        {"caballo_carro", EForma::Cuadrupedo, 0xFF604830, {}, 1.6f,
         {{"REPOSO_1", 990}, {"FRENAR_CORRER_2", 528}, {"MORIR_1", 924}}},
        // The Egyptian pikeman: the pike upright on the march, raised beside a cart or on a wall,
        // levelled and crouched behind in a planted line, and thrust straight ahead.
        {"piquero", EForma::Soldado, 0xFFB08848, {"pica"}, 1.0f,
         {{"REPOSO_VERTICAL", 990}, {"REPOSO_ELEVADO", 990}, {"REPOSO_OFENSIVO", 990},
          {"REPOSO_AGACHADO_OFENSIVO", 990}, {"ANDAR_VERTICAL", 660}, {"ANDAR_ELEVADO", 660},
          {"ATACAR_FRONTAL", 594}, {"ATACAR_AGACHADO", 594}, {"AGACHAR_OFENSIVO", 396},
          {"AGACHAR_VERTICAL", 396}}},
        // The Balearic slinger: the sling whirls over the head before the stone leaves.
        {"hondero", EForma::Soldado, 0xFFD07050, {"honda"}},
        // The gladiator: the net thrown ahead or to either side.
        {"gladiador", EForma::Soldado, 0xFFB03030, {"gladius"}, 1.0f,
         {{"DISPARAR_CENTRO", 396}, {"DISPARAR_DCHA", 396}, {"DISPARAR_IZQ", 396}}},
        // The first centurion, on foot.
        {"primipilo", EForma::Soldado, 0xFFE0A030, {"gladius"}},
        // The mounted archer: the bow drawn from the saddle, and eased again.
        {"sagitario_equite", EForma::Jinete, 0xFFD06040, {}, 1.0f,
         {{"CARGAR_XTATIC", 792}, {"CARGAR_XTATIC_INVERSO", 792}}},
        // The Germanic hunter: aims and shoots from a crouch, hidden in the wood.
        {"cazador", EForma::Soldado, 0xFF507838, {"arco"}, 1.0f,
         {{"APUNTAR_AGACHADO", 660}, {"DISPARAR_AGACHADO", 396}}},
        // The Gallic two-handed swordsman.
        {"espadon", EForma::Soldado, 0xFF50B050, {"espadon"}},
        // The war wolf: bigger and darker than the scout's, with a second idle.
        {"lobo_guerra", EForma::Cuadrupedo, 0xFF484848, {}, 0.9f, {{"REPOSO_2", 990}}},
        // The Egyptian war chariot and its driver.
        {"cuadriga", EForma::Jinete, 0xFF3858B0, {}},
        // The pharaoh's guard pikemen.
        {"piquero_real", EForma::Soldado, 0xFF3050A0, {"pica"}},
        // The Parthian horse archer.
        {"jinete_parto", EForma::Jinete, 0xFFA07040, {}},
        // The Egyptian temple's acolytes, in undyed linen, with their staves.
        {"acolito", EForma::Soldado, 0xFFD8C8A0, {"vara"}},
    };
    return modelos;
}

}  // namespace modelos_muestra

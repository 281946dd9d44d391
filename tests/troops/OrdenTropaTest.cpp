/*
 * Checks the two ways a troop order record becomes bytes: the fixed 296-byte form, where each
 * field has its offset and the padding counts too, and the saved form, where the name takes only
 * the length it needs. Two helpers build a record with distinct values and its fixed form, and the
 * tests compare whole byte arrays, so a shifted field or a stray padding byte shows. The save
 * tests go through a temporary file that the fixture removes.
 */
#include "troops/OrdenTropa.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using TBytesOrden = std::array<uint8_t, kTamOrdenTropa>;

TBytesOrden BytesDe(const TOrdenTropa& orden) {
    TBytesOrden bytes{};
    orden.EscribirBytes(bytes.data());
    return bytes;
}

// A record whose every field holds a value of its own, so a field in the wrong place shows.
TOrdenTropa OrdenDistinta() {
    TOrdenTropa orden;
    orden.codigo = OT_CONSTRUIR;
    orden.x = 1.5f;
    orden.z = -2.0f;
    orden.extra = 0.25f;
    orden.parametro = 8.0f;
    orden.valor = 40000;
    orden.reservado = 0x01020304;
    orden.tipoAccion = 19;
    orden.bandera = 0x5A;
    orden.notificar = 1;
    orden.opciones = 0x23;
    std::strcpy(orden.nombre, "Torre");
    return orden;
}

// The bytes a test expects, given as the leading bytes; the rest of the 296 are zero.
TBytesOrden Esperados(std::initializer_list<uint8_t> cabeza) {
    TBytesOrden bytes{};
    std::copy(cabeza.begin(), cabeza.end(), bytes.begin());
    return bytes;
}

class OrdenTropaSerializada : public ::testing::Test {
protected:
    // std::remove only returns an error when the file is not there, and that result is ignored, so
    // a test may end before it has written anything.
    ~OrdenTropaSerializada() override { std::remove(ruta.c_str()); }

    int Pasar(bool escribir, TOrdenTropa* orden) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return orden->Serializar(archivo, &contexto);
        });
    }

    std::string ruta = prueba::RutaTemporal("orden", "tropa.sav");
    CContextoSerializacion contexto;
};

}  // namespace

TEST(OrdenTropa, ANewRecordIsZeroEverywhereIncludingItsPadding) {
    const TOrdenTropa orden;
    TBytesOrden memoria{};
    // memcpy takes the object's memory with its padding, which a comparison field by field would
    // miss.
    std::memcpy(memoria.data(), &orden, sizeof orden);
    EXPECT_EQ(memoria, TBytesOrden{});
    EXPECT_EQ(BytesDe(orden), TBytesOrden{});
}

TEST(OrdenTropa, WireFormPutsEveryFieldAtItsOffsetWithZeroPadding) {
    // Numbers stand low byte first: 40000 is 0x9C40, hence 40 9C 00 00.
    TBytesOrden esperados = Esperados({
        0x16, 0x00, 0x00, 0x00,  // codigo 22
        0x00, 0x00, 0xC0, 0x3F,  // x 1.5
        0x00, 0x00, 0x00, 0xC0,  // z -2.0
        0x00, 0x00, 0x80, 0x3E,  // extra 0.25
        0x00, 0x00, 0x00, 0x41,  // parametro 8.0
        0x40, 0x9C, 0x00, 0x00,  // valor 40000
        0x04, 0x03, 0x02, 0x01,  // reservado
        0x13, 0x00, 0x00, 0x00,  // tipoAccion 19
        0x5A,                    // bandera at 32
        0x01,                    // notificar at 33
        0x00, 0x00,              // padding 34-35
        0x23, 0x00, 0x00, 0x00,  // opciones at 36
        'T', 'o', 'r', 'r', 'e', // nombre at 40
    });
    EXPECT_EQ(BytesDe(OrdenDistinta()), esperados);
}

TEST(OrdenTropa, WireFormReadsBackEveryByteIncludingPadding) {
    TBytesOrden origen = BytesDe(OrdenDistinta());
    // Offsets 34 and 35 lie between notificar and opciones. Values other than zero there prove
    // that reading and writing carry the padding along and do not clear it.
    origen[34] = 0xAB;
    origen[35] = 0xCD;
    TOrdenTropa leida;
    leida.LeerBytes(origen.data());
    EXPECT_EQ(BytesDe(leida), origen);
    EXPECT_EQ(leida.valor, 40000);
    EXPECT_FLOAT_EQ(leida.z, -2.0f);
    EXPECT_STREQ(leida.nombre, "Torre");
}

TEST(OrdenTropa, ARawRecordWithoutTerminatorReadsAs255CharacterName) {
    TBytesOrden origen{};
    // The name fills the 256 bytes from offset 40 to the end of the 296 without a zero, so the
    // reader has to end it itself, or strlen would run past the field.
    std::memset(origen.data() + 40, 'A', kTamNombreOrden);
    TOrdenTropa leida;
    leida.LeerBytes(origen.data());
    EXPECT_EQ(std::strlen(leida.nombre), size_t{kTamNombreOrden - 1});
}

TEST_F(OrdenTropaSerializada, SaveAndLoadGiveTheSameRecord) {
    TOrdenTropa orden = OrdenDistinta();
    ASSERT_EQ(Pasar(true, &orden), 0);
    // Nine 4-byte fields, two bytes, then the name as its length + 1 and its characters.
    EXPECT_EQ(prueba::Leer(ruta).size(), size_t{9 * 4 + 2 + 1 + 6});
    TOrdenTropa leida;
    ASSERT_EQ(Pasar(false, &leida), 0);
    EXPECT_EQ(BytesDe(leida), BytesDe(orden));
}

TEST_F(OrdenTropaSerializada, ShortFileOrMissingArchiveOrContextFails) {
    TOrdenTropa orden = OrdenDistinta();
    ASSERT_EQ(Pasar(true, &orden), 0);
    prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // Of the 45 saved bytes 20 stay, so the read runs out in the middle of the record.
    bytes.resize(20);
    prueba::Escribir(ruta, bytes);
    TOrdenTropa leida;
    EXPECT_EQ(Pasar(false, &leida), 1);
    EXPECT_EQ(orden.Serializar(nullptr, &contexto), 1);
    EXPECT_EQ(prueba::Pasar(ruta, false,
                                      [&](CArchivo* archivo) {
                                          return orden.Serializar(archivo, nullptr);
                                      }),
              1);
}

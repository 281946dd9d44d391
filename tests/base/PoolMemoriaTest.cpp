/*
 * Checks a pool that carves requests out of larger blocks linked together, by comparing the
 * addresses it hands out. A pool must pass through Init before Reservar gives anything, and
 * Liberar puts it back in the state before Init. The layout tests work out offsets from
 * kTamEnlaceBloque, the link at the front of a block, and kHolguraMaximaPool, the largest
 * remainder that is not kept as a hole. Contiene and ContieneEnBloqueNuevo split the question of
 * ownership between the older blocks and the newest one.
 */
#include "base/PoolMemoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/GestorMemoria.h"

namespace {

// Sizes below 20, zero and negatives included, are raised to 20 and Init still reports success; 21
// is already kept as asked.
TEST(PoolMemoria, InitGuardaElTamanyoDeBloqueConUnMinimo) {
    struct Caso {
        int pedido;
        int guardado;
    };
    const Caso casos[] = {{10, 20}, {20, 20}, {0, 20}, {-5, 20}, {21, 21}, {4096, 4096}};
    for (const Caso& caso : casos) {
        CPoolMemoria pool;
        EXPECT_EQ(pool.Init(caso.pedido), 0);
        EXPECT_EQ(pool.DarTamBloque(), caso.guardado) << "asked " << caso.pedido;
    }
}

// Where each carve lands, as an offset from the first one, or in another block. A remainder
// that cannot hold a hole header goes with the allocation; one byte more leaves a hole.
TEST(PoolMemoria, HuecosYRestosDeBloque) {
    // Marks a request that must open a new block. Real offsets count up from the first carve, so
    // -1 cannot be mistaken for one.
    constexpr long kOtroBloque = -1;
    constexpr int kHolgura = kHolguraMaximaPool;
    struct Caso {
        const char* nombre;
        int tamBloque;
        std::vector<int> peticiones;
        std::vector<long> desplazamientos;
    };
    // In the fourth row, the 8 and the 32 leave kHolgura + 1 bytes, so a hole starts at offset 40
    // and takes the 16. In the last row, the 200 gets a block of its own and the final 8 goes back
    // to the first block, at offset 8.
    const Caso casos[] = {
        {"rest of a block just the slack", kTamEnlaceBloque + 8 + kHolgura, {8, 8}, {0, kOtroBloque}},
        {"rest of a block one byte more", kTamEnlaceBloque + 8 + kHolgura + 1, {8, 8}, {0, 8}},
        {"hole of request plus slack", kTamEnlaceBloque + 8 + 32 + kHolgura, {8, 32, 8},
         {0, 8, kOtroBloque}},
        {"hole of request plus slack plus one", kTamEnlaceBloque + 8 + 32 + kHolgura + 1,
         {8, 32, 16}, {0, 8, 40}},
        {"requests rounded up to 8", 4096, {1, 1, 13, 8}, {0, 8, 16, 32}},
        {"larger than the block", 64, {8, 200, 8}, {0, kOtroBloque, 8}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CPoolMemoria pool;
        EXPECT_EQ(pool.Init(caso.tamBloque), 0);
        char* primera = nullptr;
        for (size_t i = 0; i < caso.peticiones.size(); i++) {
            char* p = static_cast<char*>(pool.Reservar(caso.peticiones[i]));
            ASSERT_NE(p, nullptr);
            std::memset(p, 0xAB, caso.peticiones[i]);  // the sanitizer checks the room
            if (i == 0) {
                primera = p;
            }
            // Subtracting pointers into different blocks means nothing, so this case asks the pool
            // instead: the new carve must be in the newest block and the first one must not.
            if (caso.desplazamientos[i] == kOtroBloque) {
                EXPECT_TRUE(pool.ContieneEnBloqueNuevo(p)) << "request " << i;
                EXPECT_FALSE(pool.ContieneEnBloqueNuevo(primera)) << "request " << i;
            } else {
                EXPECT_EQ(p - primera, caso.desplazamientos[i]) << "request " << i;
            }
        }
    }
}

// Holes are searched from the newest; the first that fits is taken.
TEST(PoolMemoria, PrimerHuecoQueCabeDesdeElMasNuevo) {
    CPoolMemoria pool;
    // With an 8-byte link, 72 leaves 64 usable bytes: 32 + 32 in the first block, 40 + 24 in the
    // second.
    EXPECT_EQ(pool.Init(72), 0);
    char* a = static_cast<char*>(pool.Reservar(32));  // leaves a 32-byte hole after it
    char* b = static_cast<char*>(pool.Reservar(40));  // too big for it: a new block, 24 left

    // The 24-byte hole behind b is newer and serves the 8. What remains there cannot hold 24, so
    // the next request goes back to the hole behind a.
    EXPECT_EQ(pool.Reservar(8), b + 40);
    EXPECT_EQ(pool.Reservar(24), a + 32);
    // Both holes are used up now.
    EXPECT_TRUE(pool.ContieneEnBloqueNuevo(pool.Reservar(8)));
    // Contiene leaves out the newest block, so finding b as well as a proves that the last request
    // opened a third block.
    EXPECT_TRUE(pool.Contiene(a));
    EXPECT_TRUE(pool.Contiene(b));
}

TEST(PoolMemoria, ContieneMiraLaParteUtilDeLosBloquesMenosElNuevo) {
    CPoolMemoria pool;
    EXPECT_EQ(pool.Init(64), 0);
    // Each request fills the whole usable part, which forces the second one into a new block and
    // turns the first into an old one.
    char* viejo = static_cast<char*>(pool.Reservar(64 - kTamEnlaceBloque));
    char* nuevo = static_cast<char*>(pool.Reservar(64 - kTamEnlaceBloque));
    ASSERT_NE(viejo, nullptr);
    ASSERT_NE(nuevo, nullptr);

    EXPECT_FALSE(pool.Contiene(viejo - 1));  // the block's link word
    EXPECT_TRUE(pool.Contiene(viejo));
    // The usable range is half open: its last byte belongs to the pool, the one after it does not.
    EXPECT_TRUE(pool.Contiene(viejo + 64 - kTamEnlaceBloque - 1));
    EXPECT_FALSE(pool.Contiene(viejo + 64 - kTamEnlaceBloque));
    EXPECT_FALSE(pool.Contiene(nuevo));
    EXPECT_TRUE(pool.ContieneEnBloqueNuevo(nuevo));
    EXPECT_FALSE(pool.ContieneEnBloqueNuevo(viejo));
}

TEST(PoolMemoria, LiberarDejaElPoolSinIniciar) {
    CPoolMemoria pool;
    EXPECT_EQ(pool.Reservar(8), nullptr);  // never initialised

    EXPECT_EQ(pool.Init(256), 0);
    ASSERT_NE(pool.Reservar(8), nullptr);
    // Larger than the block size, so Liberar has more than one block to give back.
    ASSERT_NE(pool.Reservar(300), nullptr);
    pool.Liberar();

    EXPECT_EQ(pool.DarTamBloque(), 0);
    EXPECT_EQ(pool.Reservar(8), nullptr);
    EXPECT_EQ(pool.Reservar(0), nullptr);
}

TEST(PoolMemoria, BloquesDelGestorVuelvenAlGestor) {
    CGestorMemoria& gestor = DarGestorMemoria();
    ASSERT_EQ(gestor.Init(true), 0);
    {
        // A block of exactly a cell's size comes from the manager's cells.
        CPoolMemoria pool;
        EXPECT_EQ(pool.Init(kTamCelda, true), 0);
        // Asking for a cell less the link makes the whole block exactly kTamCelda bytes long.
        char* p = static_cast<char*>(pool.Reservar(kTamCelda - kTamEnlaceBloque));
        ASSERT_NE(p, nullptr);
        char* bloque = p - kTamEnlaceBloque;
        EXPECT_TRUE(gestor.EsCelda(bloque));

        pool.Liberar();
        // The freed cell is handed out again at once, which shows that Liberar returned the block
        // to the manager.
        EXPECT_EQ(Reservar(kTamCelda), bloque);
    }
    // Runs after the inner scope has destroyed the pool, so no pool outlives the manager its
    // blocks came from.
    gestor.End();
}

TEST(PoolMemoria, DuplicarTextos) {
    CPoolMemoria pool;
    EXPECT_EQ(pool.Init(4096), 0);

    EXPECT_EQ(pool.DuplicarTexto(nullptr), nullptr);
    EXPECT_EQ(pool.DuplicarTexto(""), nullptr);
    EXPECT_EQ(pool.DuplicarTextoAncho(nullptr), nullptr);
    EXPECT_EQ(pool.DuplicarTextoAncho(u""), nullptr);

    // Seven characters and the terminator take exactly 8 bytes, which is why the wide copy carved
    // next is expected 8 bytes after this one.
    const char original[] = "Romanos";
    char* copia = pool.DuplicarTexto(original);
    EXPECT_STREQ(copia, original);
    EXPECT_NE(copia, original);

    char16_t* ancho = pool.DuplicarTextoAncho(u"Bárbaros");
    ASSERT_NE(ancho, nullptr);
    EXPECT_EQ(std::u16string(ancho), u"Bárbaros");
    // 8 characters and the terminator: 18 bytes, carved as 24.
    EXPECT_EQ(reinterpret_cast<char*>(ancho) - copia, 8);
    EXPECT_EQ(reinterpret_cast<char*>(pool.DuplicarTexto("x")) - reinterpret_cast<char*>(ancho),
              24);
}

}  // namespace

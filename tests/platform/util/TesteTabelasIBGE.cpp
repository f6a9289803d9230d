// Tabelas de municípios do IBGE e de países do Banco Central.
#include "platform/util/TTabelaMunicipios.h"
#include "platform/util/TTabelaPaises.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/TPastaTemporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE inside a void helper only returns from the helper. The QFile destructor closes the
// file, so the content is on disk before the next load.
void Gravar(const QString& Caminho, const QByteArray& Conteudo)
{
    QFile Arquivo(Caminho);
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(Conteudo);
}

} // namespace

TEST(TTabelaMunicipios, TabelaEmbutida)
{
    const TTabelaMunicipios& Tabela = TTabelaMunicipios::Padrao();
    // The embedded table must hold exactly this many municipalities.
    EXPECT_EQ(Tabela.Count(), 5571);
    struct Caso
    {
        int Codigo;
        const char* UF;
        const char* Nome;
    };
    const Caso Casos[] = {
        {3550308, "SP", "São Paulo"},
        {3304557, "RJ", "Rio de Janeiro"},
        {4106902, "PR", "Curitiba"},
        {5300108, "DF", "Brasília"},
        {1100015, "RO", "Alta Floresta D'Oeste"},
    };
    for (const Caso& C : Casos) {
        const TMunicipio* M = Tabela.PorCodigo(C.Codigo);
        ASSERT_NE(M, nullptr) << C.Codigo;
        EXPECT_EQ(M->UF, C.UF);
        EXPECT_EQ(M->Nome, QString::fromUtf8(C.Nome));
        // Each name must look up back to the same code within its UF.
        EXPECT_EQ(Tabela.CodigoPorNome(QString::fromUtf8(C.Nome), C.UF), C.Codigo);
    }
    // Unknown codes, including 0, give nullptr and never throw.
    EXPECT_EQ(Tabela.PorCodigo(9999999), nullptr);
    EXPECT_EQ(Tabela.PorCodigo(0), nullptr);
    // Nome sem acentos, em outra caixa e com brancos a mais; o mesmo nome em várias UFs.
    EXPECT_EQ(Tabela.CodigoPorNome("  sao   paulo ", "sp"), 3550308);
    // "Bom Jesus" exists in several UFs, and the UF chooses which code comes back.
    EXPECT_EQ(Tabela.CodigoPorNome("Bom Jesus", "RS"), 4302303);
    EXPECT_EQ(Tabela.CodigoPorNome("Bom Jesus", "PI"), 2201903);
    // A real name under the wrong UF is not found and yields 0, the same as an empty name.
    EXPECT_EQ(Tabela.CodigoPorNome("São Paulo", "RJ"), 0);
    EXPECT_EQ(Tabela.CodigoPorNome("", "SP"), 0);
}

TEST(TTabelaMunicipios, ArquivoSubstitutoEErrosDeLeitura)
{
    TPastaTemporaria Pasta;
    const QString Valido = Pasta.Arquivo("valido.txt");
    // The header line is skipped, CRLF endings and blank lines are accepted, and the lowercase
    // "sp" is stored as "SP", so two rows load.
    Gravar(Valido, "codigo\tuf\tmunicipio\n3550308\tSP\tSao Paulo Novo\r\n1234567\tsp\tTeste\n\n");
    const TTabelaMunicipios Tabela = TTabelaMunicipios::CarregarArquivo(Valido);
    EXPECT_EQ(Tabela.Count(), 2);
    EXPECT_EQ(Tabela.PorCodigo(1234567)->UF, "SP");
    // A loaded file holds only its own rows, with its own names for existing codes.
    EXPECT_EQ(Tabela.CodigoPorNome("sao paulo novo", "SP"), 3550308);

    struct Caso
    {
        const char* Conteudo;
        const char* Trecho; // parte da mensagem
    };
    const Caso Casos[] = {
        {"3550308\tSP\tSao Paulo\n12345\tSP\tCurto\n", "inválida na linha 2"},
        {"3550308\tSP\n", "inválida na linha 1"},
        {"codigo\tuf\tmunicipio\nabc\tSP\tX\n", "inválida na linha 2"},
        {"3550308\tSAO\tSao Paulo\n", "inválida na linha 1"},
        {"", "vazia"},
    };
    for (const Caso& C : Casos) {
        Gravar(Pasta.Arquivo("ruim.txt"), C.Conteudo);
        try {
            TTabelaMunicipios::CarregarArquivo(Pasta.Arquivo("ruim.txt"));
            ADD_FAILURE() << "aceitou: " << C.Conteudo;
        } catch (const ETabelaMunicipios& E) {
            EXPECT_TRUE(QString::fromUtf8(E.what()).contains(QString::fromUtf8(C.Trecho)))
                << E.what();
        }
    }
    // A missing file throws the same exception type as bad content.
    EXPECT_THROW(TTabelaMunicipios::CarregarArquivo(Pasta.Arquivo("nao-existe.txt")),
                 ETabelaMunicipios);
}

TEST(TTabelaMunicipios, CompartilhadaLeOArquivoDaPastaDoPrimeiroUso)
{
    TPastaTemporaria Pasta;
    QDir().mkpath(Pasta.Arquivo("ibge"));
    Gravar(Pasta.Arquivo("ibge/DIDuIBGE.txt"), "9999998\tSP\tMunicipio do Teste\n");
    // The shared table reads DIDuIBGE.txt from the folder given on its first call.
    const TTabelaMunicipios& Tabela = TabelaMunicipiosCompartilhada(Pasta.Arquivo("ibge"));
    EXPECT_EQ(Tabela.Count(), 1);
    EXPECT_EQ(Tabela.CodigoPorNome("MUNICIPIO DO TESTE", "SP"), 9999998);
    // O arquivo fica fixado no primeiro uso.
    EXPECT_EQ(&TabelaMunicipiosCompartilhada(QString()), &Tabela);
}

TEST(TTabelaPaises, TabelaEmbutida)
{
    const TTabelaPaises& Paises = TTabelaPaises::Padrao();
    // The embedded country table must have exactly 248 entries.
    EXPECT_EQ(Paises.Count(), 248);
    EXPECT_EQ(Paises.NomePorCodigo(1058), "BRASIL");
    EXPECT_EQ(Paises.NomePorCodigo(175), "ALBANIA, REPUBLICA DA");
    EXPECT_EQ(Paises.NomePorCodigo(7600), QString::fromUtf8("SUDÃO DO SUL"));
    // An unknown code gives an empty name, while an unknown name gives code 0.
    EXPECT_EQ(Paises.NomePorCodigo(9999), "");
    // Lookup by name trims, ignores case and, as the next line shows, ignores accents.
    EXPECT_EQ(Paises.CodigoPorNome(" brasil "), 1058);
    EXPECT_EQ(Paises.CodigoPorNome("sudao do sul"), 7600);
    EXPECT_EQ(Paises.CodigoPorNome("Atlântida"), 0);
}

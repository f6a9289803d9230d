// Testes das configurações da NF-e: modelo, CSC, pastas das notas, inutilizações e eventos, INI.
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include "platform/util/TIniFile.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/TPastaTemporaria.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

/// Componente cujo modelo vem das configurações da NF-e, como o da NF-e faz.
class TComponenteNFeTeste : public TDIDuDFe
{
public:
    // Relies on Configuracoes() being the TConfiguracoesNFe made by CriarConfiguracoes below;
    // without that override the cast would be to the wrong type.
    TConfiguracoesNFe& ConfNFe() { return static_cast<TConfiguracoesNFe&>(Configuracoes()); }
    QString GetNomeModeloDFe() override
    {
        // The prefix follows the current ModeloDF, so SetModeloDF on the general group changes the
        // model folder that GetPathNFe gets from this component.
        return TpcnModeloDFToPrefixo(ConfNFe().Geral().ModeloDF());
    }

protected:
    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override
    {
        // The component passes itself as owner. PastaDasNotasPeloModelo shows that with an owner,
        // model 0 and unlisted models take their folder from GetNomeModeloDFe, while an ownerless
        // configuration falls back to NFe.
        return std::make_unique<TConfiguracoesNFe>(this);
    }
};

TEST(TesteConfiguracoesNFe, PadroesSessaoERecursoDeServicos)
{
    TConfiguracoesNFe Conf;
    EXPECT_EQ(Conf.SessaoIni(), QStringLiteral("NFe"));
    EXPECT_EQ(Conf.WebServices().ResourceName(), QStringLiteral("DIDuNFeServicos"));
    TGeralConfNFe& Geral = Conf.Geral();
    EXPECT_EQ(Geral.ModeloDF(), TpcnModeloDF::moNFe);
    EXPECT_EQ(Geral.ModeloDFCodigo(), 55);
    EXPECT_EQ(Geral.VersaoDF(), TpcnVersaoDF::ve400);
    EXPECT_EQ(Geral.VersaoQRCode(), TpcnVersaoQrCode::veqr200);
    EXPECT_TRUE(Geral.CamposFatObrigatorios());
    EXPECT_EQ(Geral.IdCSC(), QString());
    EXPECT_EQ(Geral.ForcarGerarTagRejeicao938(), TForcarGeracaoTag::fgtNunca);
    // ModeloDFCodigo is derived from ModeloDF and follows it both ways.
    Geral.SetModeloDF(TpcnModeloDF::moNFCe);
    EXPECT_EQ(Geral.ModeloDFCodigo(), 65);
    Geral.SetModeloDF(TpcnModeloDF::moNFe);
    EXPECT_EQ(Geral.ModeloDFCodigo(), 55);
    EXPECT_FALSE(Conf.Arquivos().SalvarEvento);
    EXPECT_TRUE(Conf.Arquivos().PathNFe.isEmpty());
}

TEST(TesteConfiguracoesNFe, IdCSCComSeisDigitosECSCSemBrancos)
{
    // Table of IdCSC normalization. Digits are left-padded with zeros to six, input with no digits
    // becomes all zeros, and longer input keeps its first six, so "1234567" becomes "123456".
    const struct
    {
        const char* Entrada;
        const char* Esperado;
    } Casos[] = {
        {"7", "000007"},      {"abc", "000000"}, {"1234567", "123456"},
        {"000001", "000001"}, {"1", "000001"},   {"", "000000"},
    };
    TConfiguracoesNFe Conf;
    TGeralConfNFe& Geral = Conf.Geral();
    for (const auto& Caso : Casos) {
        Geral.SetIdCSC(QString::fromLatin1(Caso.Entrada));
        EXPECT_EQ(Geral.IdCSC(), QString::fromLatin1(Caso.Esperado)) << Caso.Entrada;
    }
    // CSC loses spaces, tabs and line breaks at both ends but keeps the inner blank.
    Geral.SetCSC(QStringLiteral("  ABC-123 def  "));
    EXPECT_EQ(Geral.CSC(), QStringLiteral("ABC-123 def"));
    Geral.SetCSC(QStringLiteral("\t\nXYZ\r\n"));
    EXPECT_EQ(Geral.CSC(), QStringLiteral("XYZ"));
}

TEST(TesteConfiguracoesNFe, PastaDasNotasPeloModelo)
{
    TPastaTemporaria Pasta;
    TComponenteNFeTeste Componente;
    TConfiguracoesNFe& Conf = Componente.ConfNFe();
    TArquivosConfNFe& Arquivos = Conf.Arquivos();
    // Every split is switched on, giving PathNFe/CNPJ/model/year/month/literal; Base already holds
    // the CNPJ level.
    Arquivos.PathNFe = Pasta.Arquivo(QStringLiteral("notas"));
    Arquivos.SetSepararPorCNPJ(true);
    Arquivos.SetSepararPorModelo(true);
    Arquivos.SetSepararPorAno(true);
    Arquivos.SetSepararPorMes(true);
    Arquivos.SetAdicionarLiteral(true);
    const QDateTime Data(QDate(2026, 3, 15), QTime(12, 0));
    const QString Base = Pasta.Arquivo(QStringLiteral("notas/12345678000195"));

    // The punctuated CNPJ is reduced to its digits, so it lands in the same folder as the bare one
    // on the next check.
    EXPECT_EQ(Arquivos.GetPathNFe(Data, QStringLiteral("12.345.678/0001-95"), {}, 65),
              Base + QStringLiteral("/NFCe/2026/03/NFCe"));
    EXPECT_EQ(Arquivos.GetPathNFe(Data, QStringLiteral("12345678000195"), {}, 55),
              Base + QStringLiteral("/NFe/2026/03/NFe"));
    Conf.Geral().SetModeloDF(TpcnModeloDF::moNFCe);
    // Model 0 means the component's model, now NFC-e, and the call also creates the folder on
    // disk, as the exists check shows.
    const QString Modelo0 = Arquivos.GetPathNFe(Data, QStringLiteral("12345678000195"), {}, 0);
    EXPECT_EQ(Modelo0, Base + QStringLiteral("/NFCe/2026/03/NFCe"));
    EXPECT_TRUE(QDir(Modelo0).exists());
    // Outro modelo: nível do modelo pelo componente e nenhum literal.
    EXPECT_EQ(Arquivos.GetPathNFe(Data, QStringLiteral("12345678000195"), {}, 57),
              Base + QStringLiteral("/NFCe/2026/03"));

    // Sem dono, o modelo 0 é NF-e.
    TConfiguracoesNFe Solta;
    // Only the literal is on here, so the path is PathNFe plus the literal, with no CNPJ, model or
    // date levels.
    Solta.Arquivos().PathNFe = Pasta.Arquivo(QStringLiteral("soltas"));
    Solta.Arquivos().SetAdicionarLiteral(true);
    EXPECT_EQ(Solta.Arquivos().GetPathNFe(Data, {}, {}, 0),
              Pasta.Arquivo(QStringLiteral("soltas/NFe")));
}

TEST(TesteConfiguracoesNFe, PastasDeInutilizacaoEDeEventos)
{
    TPastaTemporaria Pasta;
    TConfiguracoesNFe Conf;
    TArquivosConfNFe& Arquivos = Conf.Arquivos();
    Arquivos.PathInu = Pasta.Arquivo(QStringLiteral("inu"));
    Arquivos.PathEvento = Pasta.Arquivo(QStringLiteral("eventos"));
    const QDateTime Data(QDate(2026, 3, 15), QTime(12, 0));

    // Sem literal: a pasta base do evento, sem o nome do evento.
    EXPECT_EQ(Arquivos.GetPathEvento(TpcnTpEvento::teCancelamento, {}, {}, Data),
              Pasta.Arquivo(QStringLiteral("eventos")));

    // A fresh configuration with IE splitting and the literal on. The IE loses its punctuation,
    // and the Evento level and the event name follow; with an empty IE that level is skipped.
    TConfiguracoesNFe ComLiteral;
    TArquivosConfNFe& Arq = ComLiteral.Arquivos();
    Arq.PathInu = Pasta.Arquivo(QStringLiteral("inu"));
    Arq.PathEvento = Pasta.Arquivo(QStringLiteral("eventos"));
    Arq.SetSepararPorIE(true);
    Arq.SetAdicionarLiteral(true);
    const QString Cancelamento =
        Arq.GetPathEvento(TpcnTpEvento::teCancelamento, {}, QStringLiteral("123.456"), Data);
    EXPECT_EQ(Cancelamento, Pasta.Arquivo(QStringLiteral("eventos/123456/Evento/Cancelamento")));
    EXPECT_TRUE(QDir(Cancelamento).exists());
    EXPECT_EQ(Arq.GetPathEvento(TpcnTpEvento::teCCe, {}, {}, Data),
              Pasta.Arquivo(QStringLiteral("eventos/Evento/CCe")));
    // The inutilization path keeps the IE level "9" and ends in the Inu literal; the CNPJ and
    // model arguments add no level here.
    EXPECT_EQ(Arq.GetPathInu(QStringLiteral("12345678000195"), QStringLiteral("9"),
                             QStringLiteral("NFCe")),
              Pasta.Arquivo(QStringLiteral("inu/9/Inu")));
    // A ordem das pastas ficou na primeira montagem: ligar o CNPJ depois não muda nada.
    Arq.SetSepararPorCNPJ(true);
    EXPECT_EQ(Arq.GetPathInu(QStringLiteral("12345678000195"), {}, {}),
              Pasta.Arquivo(QStringLiteral("inu/Inu")));
}

// Writes each changed option to an INI, checks a few raw keys, reads the INI back from text into a
// new object and compares the fields.
TEST(TesteConfiguracoesNFe, IniGravadoELidoDeVolta)
{
    TPastaTemporaria Pasta;
    TConfiguracoesNFe Origem;
    TGeralConfNFe& G = Origem.Geral();
    G.SetModeloDF(TpcnModeloDF::moNFCe);
    G.SetVersaoDF(TpcnVersaoDF::ve310);
    G.SetAtualizarXMLCancelado(true);
    G.SetIdCSC(QStringLiteral("2"));
    G.SetCSC(QStringLiteral("CODIGO-CSC"));
    G.SetVersaoQRCode(TpcnVersaoQrCode::veqr300);
    G.SetCamposFatObrigatorios(false);
    G.SetForcarGerarTagRejeicao938(TForcarGeracaoTag::fgtSomenteHomologacao);
    G.SetForcarGerarTagRejeicao906(TForcarGeracaoTag::fgtSempre);
    TArquivosConfNFe& A = Origem.Arquivos();
    A.SalvarEvento = true;
    A.SalvarApenasNFeProcessadas = true;
    A.EmissaoPathNFe = true;
    A.NormatizarMunicipios = true;
    A.PathNFe = Pasta.Arquivo(QStringLiteral("nfe"));
    A.PathInu = Pasta.Arquivo(QStringLiteral("inu"));
    A.PathEvento = Pasta.Arquivo(QStringLiteral("evento"));
    A.PathArquivoMunicipios = Pasta.Arquivo(QStringLiteral("municipios.json"));

    TIniFile Ini;
    Origem.GravarIni(Ini);
    // IdCSC is stored already padded, so "2" becomes "000002".
    EXPECT_EQ(Ini.LerTexto(QStringLiteral("NFe"), QStringLiteral("IdCSC")),
              QStringLiteral("000002"));
    // The 938 option is stored under the key TagNT2018005 as its enum ordinal.
    EXPECT_EQ(Ini.LerInteiro(QStringLiteral("NFe"), QStringLiteral("TagNT2018005"), -1),
              int(TForcarGeracaoTag::fgtSomenteHomologacao));
    // ModeloDF is stored as an ordinal, with NFC-e as 1.
    EXPECT_EQ(Ini.LerInteiro(QStringLiteral("NFe"), QStringLiteral("ModeloDF"), -1), 1);
    EXPECT_TRUE(Ini.ExisteChave(QStringLiteral("NFe"), QStringLiteral("PathArquivoMunicipios")));

    TConfiguracoesNFe Lida;
    // Reading from Ini.Texto() makes the round trip go through the serialized text, not just the
    // in-memory object.
    Lida.LerIni(TIniFile::DoTexto(Ini.Texto()));
    TGeralConfNFe& L = Lida.Geral();
    EXPECT_EQ(L.ModeloDF(), TpcnModeloDF::moNFCe);
    EXPECT_EQ(L.ModeloDFCodigo(), 65);
    EXPECT_EQ(L.VersaoDF(), TpcnVersaoDF::ve310);
    EXPECT_TRUE(L.AtualizarXMLCancelado());
    EXPECT_EQ(L.IdCSC(), QStringLiteral("000002"));
    EXPECT_EQ(L.CSC(), QStringLiteral("CODIGO-CSC"));
    EXPECT_EQ(L.VersaoQRCode(), TpcnVersaoQrCode::veqr300);
    EXPECT_FALSE(L.CamposFatObrigatorios());
    EXPECT_EQ(L.ForcarGerarTagRejeicao938(), TForcarGeracaoTag::fgtSomenteHomologacao);
    EXPECT_EQ(L.ForcarGerarTagRejeicao906(), TForcarGeracaoTag::fgtSempre);
    TArquivosConfNFe& LA = Lida.Arquivos();
    EXPECT_TRUE(LA.SalvarEvento);
    EXPECT_TRUE(LA.SalvarApenasNFeProcessadas);
    EXPECT_TRUE(LA.EmissaoPathNFe);
    EXPECT_TRUE(LA.NormatizarMunicipios);
    EXPECT_EQ(LA.PathNFe, A.PathNFe);
    EXPECT_EQ(LA.PathInu, A.PathInu);
    EXPECT_EQ(LA.PathEvento, A.PathEvento);
    EXPECT_EQ(LA.PathArquivoMunicipios, A.PathArquivoMunicipios);

    // Um ordinal fora da enumeração mantém o valor atual.
    TIniFile Ruim;
    Ruim.GravarInteiro(QStringLiteral("NFe"), QStringLiteral("ModeloDF"), 9);
    Lida.LerIni(Ruim);
    EXPECT_EQ(L.ModeloDF(), TpcnModeloDF::moNFCe);

    // A cópia entre configurações leva os grupos da NF-e.
    TConfiguracoesNFe Copia;
    // Assign copies from Origem, not from the INI-read object, so the NF-e groups come across
    // directly.
    Copia.Assign(Origem);
    EXPECT_EQ(Copia.Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(Copia.Geral().CSC(), QStringLiteral("CODIGO-CSC"));
    EXPECT_EQ(Copia.Arquivos().PathEvento, A.PathEvento);
}

} // namespace
